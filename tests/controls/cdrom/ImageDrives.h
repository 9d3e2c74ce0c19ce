// The drives that the CD tools find under test: after the machine's own optical drives, image
// drives that read CUE sheets, then image recorders that write image files. A fixture derives
// from ImageDrives and names them in its SetUp; a disc a test ejected goes back in at its end.
#pragma once

#include "controls/cdrom/DriveTable.h"

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace cdtest {

class ImageDrives {
protected:
    ~ImageDrives() {
        for (const QString& cue : m_cues) cdrom::setImageEjected(cue, false);
    }

    // Image drives that read `cues`, in this order; none for an empty list.
    void useImages(const QStringList& cues) {
        m_cues += cues;
        qputenv("QUILLVOX_CD_IMAGES", cues.join(u':').toUtf8());
    }
    // Image recorders that write `images`, in this order, each into a folder made for it; none
    // for an empty list.
    void useRecorders(const QStringList& images) {
        for (const QString& image : images) QDir().mkpath(QFileInfo(image).absolutePath());
        qputenv("QUILLVOX_RECORDERS", images.join(u':').toUtf8());
    }
    // "F:": the letter of drive `n` counted from the first image drive (the image drives, then
    // the recorders).
    QString letter(int n) const { return QString(QChar(char16_t('D' + firstImage + n))) + u':'; }

    // Where the first image drive comes in the drive lists: after the machine's optical drives.
    const int32_t firstImage = int32_t(cdrom::opticalDevices().size());

private:
    QStringList m_cues;
};

}  // namespace cdtest
