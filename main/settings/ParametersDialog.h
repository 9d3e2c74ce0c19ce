// The logic of the placeholder help (g_frmProgParameters): the placeholders of the external
// program's command line, of the default tag texts and of the file-name patterns, one section at
// a time. It only shows text.
#pragma once

#include "controls/gui/FormControls.h"

#include <QString>
#include <QVector>

class ParametersDialog {
public:
    ParametersDialog();

    controls::gui::PictureBoxModel Form;
    controls::gui::PictureBoxModel picTitle;
    controls::gui::LabelModel lblTitle;
    controls::gui::ComboBoxModel cboSections;
    controls::gui::PictureBoxModel fraAppNotic, fraID3Tags, fraExt;

    struct Row {
        QString placeholder;
        QString description;
    };
    // The rows of a section (0 external application, 1 ID3 tags, 2 file-name patterns).
    static QVector<Row> Rows(int32_t section);

    void Load();
    // The section list's click: only the chosen section's frame shows.
    void SectionChanged();
};
