// The tag texts a control writes into its output (TagTitle ... TagTrack), as the tool windows'
// tag step sets them one by one. Shared by the conversion and joining controls.
#pragma once

#include "controls/converter/AudioEncoder.h"

namespace converter {

class TagFields {
public:
    QString TagTitle() const { return m_tags.title; }
    QString TagArtist() const { return m_tags.artist; }
    QString TagAlbum() const { return m_tags.album; }
    QString TagYear() const { return m_tags.year; }
    QString TagComment() const { return m_tags.comment; }
    QString TagGenre() const { return m_tags.genre; }
    QString TagTrack() const { return m_tags.track; }
    void setTagTitle(const QString& v) { m_tags.title = v; }
    void setTagArtist(const QString& v) { m_tags.artist = v; }
    void setTagAlbum(const QString& v) { m_tags.album = v; }
    void setTagYear(const QString& v) { m_tags.year = v; }
    void setTagComment(const QString& v) { m_tags.comment = v; }
    void setTagGenre(const QString& v) { m_tags.genre = v; }
    void setTagTrack(const QString& v) { m_tags.track = v; }

    const AudioTags& tags() const { return m_tags; }

protected:
    void setTags(const AudioTags& tags) { m_tags = tags; }

private:
    AudioTags m_tags;
};

}  // namespace converter
