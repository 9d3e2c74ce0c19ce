// How windows reach the two settings dialogs and the placeholder help without including their
// views. The program's window layer installs the implementation; with none installed, opening a
// dialog does nothing and the dialogs' logic reads as absent.
#pragma once

#include <QString>
#include <cstdint>

class OptionsDialog;
class AudioFormatDialog;

class SettingsWindows {
public:
    virtual ~SettingsWindows() = default;

    // Shows the Options dialog modally on the page with this node key ("General", "Events",
    // "View", "ID3 Tags", "Advanced"), loading it first when needed.
    virtual void ShowOptionsPage(const QString& /*key*/) {}
    // Shows the Audio Format dialog modally on the page of a destination format: the first three
    // letters of `formatText` ("MP3 - ..." opens the MP3 page). True when it was closed with OK.
    virtual bool ShowAudioFormat(const QString& /*formatText*/) { return false; }
    // Shows the placeholder help modally on a section: 0 external application, 1 ID3 tags,
    // 2 file-name patterns.
    virtual void ShowParameters(int32_t /*section*/) {}

    // The loaded dialogs' logic (their lists and records), null while not loaded.
    virtual OptionsDialog* Options() { return nullptr; }
    virtual AudioFormatDialog* AudioFormat() { return nullptr; }
};

// The installed implementation; a do-nothing one when none is installed.
SettingsWindows& settingsWindows();
// Installs the implementation (nullptr: none). The caller keeps ownership.
void setSettingsWindows(SettingsWindows* windows);
SettingsWindows* installedSettingsWindows();
// One object for the program's start to hand out: each call reaches the implementation installed
// at that moment.
SettingsWindows& forwardingSettingsWindows();
