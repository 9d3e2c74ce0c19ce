/*
 * Holds the two questions that the runs ask through their sink: whether to replace a destination
 * that is already there, and whether to abort.
 */
#include "main/jobs/JobSink.h"

#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

using namespace platform::ui;

int32_t AskOverwrite(JobSink& sink, const QString& dest) {
    // Anything there but a folder is in the way, hidden (dot-named) files included.
    const std::optional<uint32_t> attributes = platform::system::fileAttributes(dest);
    // No attributes means nothing is at `dest`, and a folder of that name is not replaced; in both
    // cases the run goes on without a question.
    if (!attributes || (*attributes & platform::system::AttrDirectory)) return 0;
    sink.log(QStringLiteral("File already exists."));
    const int32_t answer = sink.ask(QStringLiteral("The file: '") + dest + QStringLiteral("' already exists.\r\n\r\nOverwrite it?"),
                                    vbYesNoCancel | vbInformation);
    if (answer == vbNo) return 1;
    // Cancel, and any answer other than Yes or No, gives 2.
    if (answer != vbYes) return 2;
    sink.log(QStringLiteral("Overwrite it..."));
    return 0;
}

bool ConfirmAbort(JobSink& sink) {
    return sink.ask(QStringLiteral("Abort operation?") + QString(38, u' '), vbYesNo | vbInformation) == vbYes;
}
