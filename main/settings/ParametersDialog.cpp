/*
 * Supplies the placeholder help's text and look. The constructor fills the three-entry section
 * list and wires its click to SectionChanged, which shows only the frame that matches the list's
 * position. Rows is static and returns fixed placeholder and description pairs for a section
 * index. Load reads the program's colours and view pictures from ProgramOptions and the g_sView
 * globals when it is called, not at construction, so it picks up whatever those hold at that
 * moment.
 */
#include "main/settings/ParametersDialog.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "platform/system/System.h"

ParametersDialog::ParametersDialog() {
    lblTitle.setCaption(QStringLiteral("Parameters"));
    lblTitle.setForeColor(0xFFFFFF);
    cboSections.setList({QStringLiteral("Execute external application"), QStringLiteral("ID3 Audio Tags"),
                         QStringLiteral("File Name Format")});
    // Every click runs SectionChanged again, which reads ListIndex to pick the frame, so the
    // list's order must stay the same as the frames' order in that switch.
    cboSections.Click = [this] { SectionChanged(); };
}

QVector<ParametersDialog::Row> ParametersDialog::Rows(int32_t section) {
    // Each call builds a new vector from these literal pairs, converting both texts through
    // QLatin1String, so callers own their copy and cannot change the shared tables.
    const auto rows = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        QVector<Row> out;
        for (const auto& [p, d] : list) out.push_back(Row{QLatin1String(p), QLatin1String(d)});
        return out;
    };
    switch (section) {
    case 0:
        return rows({{"[PROG_NAME]", "The program name."},
                     {"[PROG_VERSION]", "The version."},
                     {"[FILE_RECORDED]", "The created file path and name."},
                     {"[FILE_SIZE]", "The created file size."},
                     {"[FILE_TIME_LENGTH]", "The created file time length."},
                     {"[FILE_CREATED]", "The date and time of the file."}});
    case 1:
        return rows({{"[PROG_NAME]", "The program name."},
                     {"[PROG_VERSION]", "The version."},
                     {"[DATE]", "The creation date of the file."},
                     {"[TIME]", "The creation time of the file."},
                     {"[TRACK_NUM]", "The item number."},
                     {"[YEAR]", "The creation year of the file."},
                     {"[SOURCE_NAME]", "The source file name."},
                     {"[ITEM_NAME]", "The item name from the Items List."},
                     {"[RANGE]", "The processed range."}});
    case 2:
        return rows({{"[file_name]", "The file name."},
                     {"[date]", "The current date."},
                     {"[time]", "The current time."},
                     {"[123]", "The track number."},
                     {"[source_extension]", "The extension of the source file."},
                     {"[dest_extension]", "The extension of the destination file."},
                     {"[item_name]", "The item name from the Items List."}});
    // Any index outside 0 to 2, such as -1 when nothing is selected, gives an empty vector rather
    // than an error.
    default:
        return {};
    }
}

void ParametersDialog::Load() {
    picTitle.setBackColor(ProgramOptions.g_lAppColor);
    lblTitle.setForeColor(ProgramOptions.g_lTextColor);
    bool isNumber = false;
    // The back colour is stored as text; an empty or non-numeric value such as "abc" sets isNumber
    // to false and leaves all four boxes with the colour they already had.
    const int32_t colour = g_sViewBackColor.toInt(&isNumber);
    if (isNumber)
        for (auto* b : {&Form, &fraAppNotic, &fraID3Tags, &fraExt}) b->setBackColor(colour);
    // Picture names are relative and resolve under the View folder next to the program; an empty
    // name keeps the picture the box already shows.
    const QString view = platform::system::programFolder() + QStringLiteral("/View/");
    if (!g_sViewPicture.isEmpty()) Form.Picture = view + g_sViewPicture;
    if (!g_sViewTitlePicture.isEmpty()) picTitle.Picture = view + g_sViewTitlePicture;
}

void ParametersDialog::SectionChanged() {
    // All three frames are hidden first so that at most one shows; a ListIndex outside 0 to 2
    // leaves every frame hidden.
    fraAppNotic.setVisible(false);
    fraID3Tags.setVisible(false);
    fraExt.setVisible(false);
    switch (cboSections.ListIndex()) {
    case 0: fraAppNotic.setVisible(true); break;
    case 1: fraID3Tags.setVisible(true); break;
    case 2: fraExt.setVisible(true); break;
    default: break;
    }
}
