#include "platform/ui/widgets/CommonDialogs.h"

#include "platform/ui/LongColour.h"

#include <QCollator>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

namespace platform::ui {

namespace {

QString cleanFolder(const QString& path) { return QDir::cleanPath(path); }

void placeDialog(QDialog& dlg, QWidget* owner, bool centreOnOwner) {
    // A dialog with a parent is centred on it; without one Qt centres it on the screen.
    if (owner && centreOnOwner) dlg.setParent(owner, dlg.windowFlags());
    dlg.setWindowModality(Qt::ApplicationModal);
}

// Qt's own dialog, so that it looks and behaves the same everywhere and tests can drive it.
void prepare(QFileDialog& dlg, QWidget* owner, bool centreOnOwner, const QString& title, QFileDialog::AcceptMode mode,
             QFileDialog::FileMode fileMode) {
    placeDialog(dlg, owner, centreOnOwner);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setWindowTitle(title);
    dlg.setAcceptMode(mode);
    dlg.setFileMode(fileMode);
}

// Qt's dialog reads double quotes in the typed name as marks around several names ("a" "b"),
// and would save the first quoted part alone; a save writes one file, so the name typed with
// quotes in it is taken whole.
class SaveDialog : public QFileDialog {
public:
    QString typedPath;  // set when the name typed held a quote

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (!text.contains(u'"')) return QFileDialog::accept();
        const QFileInfo chosen(directory().absoluteFilePath(text));
        if (chosen.isDir()) {
            setDirectory(chosen.absoluteFilePath());
            edit->clear();
            return;
        }
        typedPath = chosen.absoluteFilePath();
        QDialog::accept();
    }
};

}  // namespace

QStringList QtNameFilters(const QList<FileFilter>& filters) {
    QStringList out;
    for (const FileFilter& f : filters) {
        QStringList pats = f.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : pats) p = p.trimmed();
        const QString list = pats.join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; a description that already ends with
        // its own pattern list is kept as it is.
        const QString desc = f.description.trimmed();
        static const QRegularExpression own(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
        const QRegularExpressionMatch m = own.match(desc);
        if (m.hasMatch()) {
            QStringList inner = m.captured(2).split(QRegularExpression(QStringLiteral("[; ]+")), Qt::SkipEmptyParts);
            if (inner.join(QLatin1Char(' ')) == list) {
                out << QStringLiteral("%1(%2)").arg(m.captured(1), list);
                continue;
            }
        }
        out << QStringLiteral("%1 (%2)").arg(desc, list);
    }
    return out;
}

FileDialogResult QtFileDialogs::open(const OpenFileRequest& q) {
    QFileDialog dlg;
    prepare(dlg, q.owner, q.centreOnOwner, q.title, QFileDialog::AcceptOpen,
            q.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(ParseFileFilter(q.filter));
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    const QFileInfo start(q.initial);
    if (!q.initial.isEmpty() && start.isFile()) {
        dlg.setDirectory(start.absolutePath());
        dlg.selectFile(start.fileName());
    } else if (!q.initial.isEmpty() && start.isDir()) {
        dlg.setDirectory(start.absoluteFilePath());
    } else {
        dlg.setDirectory(QDir::homePath());
    }
    FileDialogResult r;
    if (dlg.exec() != QDialog::Accepted) return r;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return r;
    r.accepted = true;
    r.folder = cleanFolder(QFileInfo(files.first()).absolutePath());
    for (const QString& f : files) r.names << QFileInfo(f).fileName();
    // In the order the dialog lists them, not the order they were picked in.
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(r.names.begin(), r.names.end(), order);
    return r;
}

FileDialogResult QtFileDialogs::save(const SaveFileRequest& q) {
    SaveDialog dlg;
    prepare(dlg, q.owner, q.centreOnOwner, q.title, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    // The question comes from the service, through the message-box service.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(ParseFileFilter(q.filter));
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    dlg.setDirectory(q.initialFolder);
    if (!q.defaultName.isEmpty()) dlg.selectFile(q.defaultName);
    if (dlg.exec() != QDialog::Accepted) return {};
    if (dlg.typedPath.isEmpty() && dlg.selectedFiles().isEmpty()) return {};
    const QFileInfo chosen(dlg.typedPath.isEmpty() ? dlg.selectedFiles().first() : dlg.typedPath);
    FileDialogResult r;
    r.accepted = true;
    r.folder = cleanFolder(chosen.absolutePath());
    r.names << chosen.fileName();
    return r;
}

QString QtFileDialogs::folder(const FolderRequest& q) {
    QFileDialog dlg;
    prepare(dlg, q.owner, true, q.title, QFileDialog::AcceptOpen,
            q.includeFiles ? QFileDialog::AnyFile : QFileDialog::Directory);
    if (!q.includeFiles) dlg.setOption(QFileDialog::ShowDirsOnly);
    QString start = q.startFolder;
    while (start.size() > 1 && start.endsWith(QLatin1Char('/'))) start.chop(1);
    if (!start.isEmpty() && QFileInfo(start).isDir()) dlg.setDirectory(start);
    else dlg.setDirectory(QDir::homePath());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return cleanFolder(dlg.selectedFiles().first());
}

std::optional<int32_t> QtFileDialogs::colour(ColourRequest& q) {
    const int n = std::min<int>(static_cast<int>(q.customColours.size()), QColorDialog::customCount());
    for (int i = 0; i < n; ++i) QColorDialog::setCustomColor(i, QColor::fromRgb(LongToRgb(q.customColours[i])));
    QColorDialog dlg;
    placeDialog(dlg, q.owner, q.centreOnOwner);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setCurrentColor(QColor::fromRgb(LongToRgb(q.initial)));
    const bool ok = dlg.exec() == QDialog::Accepted;
    for (int i = 0; i < n; ++i) q.customColours[i] = RgbToLong(QColorDialog::customColor(i).rgb());
    if (!ok) return std::nullopt;
    return RgbToLong(dlg.selectedColor().rgb());
}

void installQtFileDialogs() {
    static QtFileDialogs backend;
    setFileDialogBackend(&backend);
}

}  // namespace platform::ui
