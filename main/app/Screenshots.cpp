// Pictures of the program's windows: quillvox-screenshots DIR [name...] writes DIR/<name>.png for
// every window of the list (or the named ones), each opened on its own at its size, and prints
// "<name> <width>x<height>" per picture. --list prints the names. Run it on a display with the
// program installed: scripts/screenshots does both.
#include "main/app/AppSetup.h"
#include "main/app/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--list")) {
        for (const mdlMain::ProgramWindow& w : mdlMain::ProgramWindows()) printf("%s\n", qPrintable(w.name));
        return 0;
    }
    if (args.isEmpty()) {
        fprintf(stderr, "usage: quillvox-screenshots DIR [window...] | --list\n");
        return 2;
    }
    const QDir out(args.first());
    if (!out.mkpath(QStringLiteral("."))) {
        fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    const QStringList wanted = args.mid(1);
    mdlMain::SetUpApplication();

    int failures = 0;
    QStringList found;
    for (const mdlMain::ProgramWindow& entry : mdlMain::ProgramWindows()) {
        if (!wanted.isEmpty() && !wanted.contains(entry.name)) continue;
        found << entry.name;
        QWidget* w = entry.open();
        if (!w) {
            fprintf(stderr, "%s: did not open\n", qPrintable(entry.name));
            ++failures;
            continue;
        }
        QPixmap shot;
        if (entry.picture) {
            shot = entry.picture(w);
        } else {
            w->show();
            if (!QTest::qWaitForWindowExposed(w)) fprintf(stderr, "%s: not exposed\n", qPrintable(entry.name));
            QTest::qWait(150);  // let layouts and deferred paints settle
            shot = w->grab();
        }
        const QString file = out.filePath(entry.name + QStringLiteral(".png"));
        if (shot.save(file, "PNG")) {
            printf("%s %dx%d\n", qPrintable(entry.name), shot.width(), shot.height());
        } else {
            fprintf(stderr, "%s: cannot write %s\n", qPrintable(entry.name), qPrintable(file));
            ++failures;
        }
        if (entry.close) entry.close();
        else w->close();
        QApplication::processEvents();
    }
    for (const QString& name : wanted) {
        if (found.contains(name)) continue;
        fprintf(stderr, "%s: no such window\n", qPrintable(name));
        ++failures;
    }
    return failures ? 1 : 0;
}
