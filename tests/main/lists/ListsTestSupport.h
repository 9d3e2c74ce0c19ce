// Fixtures for the lists' tests: generated audio files, a set-up items grid, and a main window
// double whose list requests reach a real ItemsLists.
#pragma once

#include "tests/common/QvTest.h"
#include "tests/common/RecordingMainWindow.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/player/cPlayer.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/AudioCDTracks.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ItemsLists.h"
#include "platform/audio/RiffWave.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace liststest {

// This edition's profile, which says that the lists are there and the CD ripper is not.
inline void loadEdition() { mdlModes::LoadEditionProfile(mdlModes::ThisEdition()); }

inline QString scratch(const QString& name) { return QDir(qvtest::scratchDir()).filePath(name); }

// A wave file of silence lasting `ms` milliseconds (8 kHz, 8 bits, one channel unless asked).
inline QString wav(const QString& name, int ms, int channels = 1, int rate = 8000) {
    const QString path = name.startsWith(u'/') ? name : scratch(name);
    const uint64_t bytes = uint64_t(rate) * uint64_t(channels) * uint64_t(ms) / 1000;
    QByteArray data(qsizetype(bytes), char(0x80));
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(channels, rate, 8, bytes) + data)) << path.toStdString();
    return path;
}

// An MP3 made by ffmpeg: a sine of `seconds`, with the given ID3 tags ("title=..." entries).
inline QString mp3(const QString& name, double seconds, const QStringList& tags = {}, int rate = 22050) {
    const QString path = name.startsWith(u'/') ? name : scratch(name);
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds),
                     "-c:a", "libmp3lame", "-b:a", "32k", "-id3v2_version", "3"};
    for (const QString& t : tags) args << "-metadata" << t;
    args << path;
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

// A record as the writer makes it, with the values given and the rest empty.
inline QString listRecord(const QString& file, const QString& inc = "1", const QString& name = {}, const QString& all = "1",
            const QString& start = {}, const QString& length = {}, const std::array<QString, 7>& tags = {},
            const QString& type = "Audio") {
    ItemsListFile::ListRecord r;
    r.inc = inc;
    r.type = type;
    r.itemName = name.isEmpty() ? QFileInfo(file).fileName() : name;
    r.file = file;
    r.rangeAll = all;
    r.rangeStart = start;
    r.rangeLength = length;
    r.tags = tags;
    return ItemsListFile::BuildRecord(r);
}

// Several MP3s of these lengths in one run of ffmpeg (it takes a while to start).
inline QStringList mp3s(const QString& prefix, const QList<double>& seconds, int rate = 22050) {
    double longest = 0;
    for (double s : seconds) longest = std::max(longest, s);
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(longest)};
    QStringList paths;
    for (double s : seconds) {
        paths << scratch(QStringLiteral("%1%2.mp3").arg(prefix).arg(s));
        args << "-t" << QString::number(s) << "-c:a" << "libmp3lame" << "-b:a" << "32k" << paths.last();
    }
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return paths;
}

// Runs the event loop until `done` holds or `ms` have passed.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The main window's lists as the program puts them together: the two grids, the tree and the
// player with an ItemsLists over them, installed as the main-window services so that the list
// requests of other code (the add routine) reach it.
// A tree that notes the nodes put into caption editing.
class EditTree : public controls::gui::TreeModel {
public:
    QStringList edits;

protected:
    void EditRequested(controls::gui::cTreeViewNode* node) override { edits << node->Key(); }
};

class MainWindow : public qvtest::RecordingMainWindow {
public:
    // The settings start as the record's defaults, and are put back so afterwards.
    MainWindow() : lists(grid, info, listsTree, player, *this) {
        loadEdition();
        ProgramOptions = tProgramOptions{};
        lists.SetupGrids();
    }
    ~MainWindow() override { ProgramOptions = tProgramOptions{}; }
    controls::gui::TreeModel* ListsTree() override { return &listsTree; }
    void SaveCurrentList() override {
        RecordingMainWindow::SaveCurrentList();
        lists.SaveGridToFile();
    }
    void ReopenCurrentList() override {
        RecordingMainWindow::ReopenCurrentList();
        lists.ReopenCurrentList();
    }
    void RefreshListSummary() override {
        RecordingMainWindow::RefreshListSummary();
        lists.DisplayGridInfoStatusBar();
    }
    void RefreshItemInfo() override {
        RecordingMainWindow::RefreshItemInfo();
        lists.GetFileInfoToGridInfo();
    }
    void AddFilesToCurrentList(const QStringList& files, bool save) override {
        RecordingMainWindow::AddFilesToCurrentList(files, save);
        lists.AddFilesToList(files, save);
    }
    void ShowEmptyListPanel(bool visible) override {
        RecordingMainWindow::ShowEmptyListPanel(visible);
        lists.ShowEmptyListPanel(visible);
    }
    Identity OpenDisc() override { return DiscNames::Identify(*this); }
    void NameTrack(int32_t row, const QString& name, const QString& artist, const QString& album) override {
        RecordingMainWindow::NameTrack(row, name, artist, album);
        DiscNames::NameTrack(*this, row, name, artist, album);
    }
    void NameDisc(const QString& text) override {
        RecordingMainWindow::NameDisc(text);
        DiscNames::NameDisc(*this, text);
    }

    // Opens a node and waits until its list is read.
    bool open(controls::gui::cTreeViewNode* node) {
        lists.NodeClick(node);
        return waitFor([this] { return !lists.IsLoading(); });
    }
    bool openList(const QString& path) {
        controls::gui::cTreeViewNode* node = nullptr;
        if (listsTree.Nodes().Exists(path)) node = listsTree.Nodes().Item(path);
        else node = listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, path, QStringLiteral("list"));
        return open(node);
    }

    controls::gui::GridModel info;
    EditTree listsTree;
    cPlayer player;
    ItemsLists lists;
};

// The cell of a row by its column key, as text.
inline QString cell(controls::gui::GridModel& g, int32_t row, const QString& key) {
    return g.Cell(row, g.ColumnIndex(key)).Text();
}
// A column's cells from row 1 down, as texts.
inline QStringList column(controls::gui::GridModel& g, const QString& key) {
    QStringList out;
    for (int32_t r = 1; r <= g.Rows(); ++r) out << cell(g, r, key);
    return out;
}
inline int32_t icon(controls::gui::GridModel& g, int32_t row, const QString& key) {
    return g.Cell(row, g.ColumnIndex(key)).IconIndex();
}

}  // namespace liststest
