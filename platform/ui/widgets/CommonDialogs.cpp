#include "platform/ui/widgets/CommonDialogs.h"

#include "platform/ui/MsgBox.h"

#include <QCollator>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

QString bareExtension(QString ext) {
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    return ext;
}

}  // namespace

QList<FileFilter> ParseFileFilter(const QString& filter) {
    QString f = filter;
    f.replace(QLatin1Char('|'), QChar(0));
    const QStringList parts = f.split(QChar(0));
    QList<FileFilter> out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        out << FileFilter{parts[i], parts[i + 1]};
    }
    return out;
}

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

FileDialogResult OpenFileDialog(QWidget* owner, const QString& title, const QString& filter, const QString& initial,
                                bool multiSelect, bool centreOnOwner) {
    QFileDialog dlg;
    prepare(dlg, owner, centreOnOwner, title, QFileDialog::AcceptOpen,
            multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(ParseFileFilter(filter));
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    const QFileInfo start(initial);
    if (!initial.isEmpty() && start.isFile()) {
        dlg.setDirectory(start.absolutePath());
        dlg.selectFile(start.fileName());
    } else if (!initial.isEmpty() && start.isDir()) {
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

FileDialogResult SaveFileDialog(QWidget* owner, const QString& title, const QString& filter,
                                const QString& initialFolder, const QString& defaultName,
                                const QString& defaultExtension, bool centreOnOwner) {
    QString folder = initialFolder;
    if (QFileInfo(folder).isFile()) folder = QFileInfo(folder).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QString name = defaultName;
    for (;;) {
        QFileDialog dlg;
        prepare(dlg, owner, centreOnOwner, title, QFileDialog::AcceptSave, QFileDialog::AnyFile);
        // The question comes from us below, so that it goes through the message-box service.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = QtNameFilters(ParseFileFilter(filter));
        if (!filters.isEmpty()) dlg.setNameFilters(filters);
        const QString ext = bareExtension(defaultExtension);
        if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
        dlg.setDirectory(folder);
        if (!name.isEmpty()) dlg.selectFile(name);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        const QFileInfo chosen(dlg.selectedFiles().first());
        if (chosen.exists()) {
            const int32_t answer =
                MsgBox(chosen.fileName() + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                       vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Confirm Save As"));
            if (answer != vbYes) {
                folder = chosen.absolutePath();
                name = chosen.fileName();
                continue;
            }
        }
        FileDialogResult r;
        r.accepted = true;
        r.folder = cleanFolder(chosen.absolutePath());
        r.names << chosen.fileName();
        return r;
    }
}

QString FolderDialog(QWidget* owner, const QString& title, const QString& startFolder, bool includeFiles) {
    QFileDialog dlg;
    prepare(dlg, owner, true, title, QFileDialog::AcceptOpen,
            includeFiles ? QFileDialog::AnyFile : QFileDialog::Directory);
    if (!includeFiles) dlg.setOption(QFileDialog::ShowDirsOnly);
    QString start = startFolder;
    while (start.size() > 1 && start.endsWith(QLatin1Char('/'))) start.chop(1);
    if (!start.isEmpty() && QFileInfo(start).isDir()) dlg.setDirectory(start);
    else dlg.setDirectory(QDir::homePath());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return cleanFolder(dlg.selectedFiles().first());
}

std::optional<QColor> ColorDialog(QWidget* owner, const QColor& initial, QList<QColor>& customColours,
                                  bool centreOnOwner) {
    const int n = std::min<int>(static_cast<int>(customColours.size()), QColorDialog::customCount());
    for (int i = 0; i < n; ++i) QColorDialog::setCustomColor(i, customColours[i]);
    QColorDialog dlg;
    placeDialog(dlg, owner, centreOnOwner);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setCurrentColor(initial);
    const bool ok = dlg.exec() == QDialog::Accepted;
    for (int i = 0; i < n; ++i) customColours[i] = QColorDialog::customColor(i);
    if (!ok) return std::nullopt;
    return dlg.selectedColor();
}

}  // namespace platform::ui
