"""Reads or writes MP3 tags with eyeD3, for the tag classes' interoperability tests.

read PATH [v1|v2]     prints the tag's fields as JSON
write PATH VERSION JSON   writes the fields (VERSION 1.1, 2.3 or 2.4)
"""
import json
import sys

import eyed3
import eyed3.id3

eyed3.log.setLevel("ERROR")
VERSIONS = {"1.1": eyed3.id3.ID3_V1_1, "2.3": eyed3.id3.ID3_V2_3, "2.4": eyed3.id3.ID3_V2_4}


def read(path, which):
    version = eyed3.id3.ID3_V1 if which == "v1" else eyed3.id3.ID3_V2
    tag = eyed3.id3.Tag()
    if not tag.parse(path, version):
        print(json.dumps(None))
        return
    date = tag.recording_date or tag.getBestDate()
    out = {
        "version": ".".join(str(v) for v in tag.version),
        "title": tag.title,
        "artist": tag.artist,
        "album": tag.album,
        "year": str(date.year) if date else None,
        "comment": tag.comments[0].text if len(tag.comments) else None,
        "track": tag.track_num[0],
        "genre": tag.genre.name if tag.genre else None,
        "lyrics": tag.lyrics[0].text if len(tag.lyrics) else None,
        "frames": sorted(fid.decode() for fid in tag.frame_set.keys()),
    }
    print(json.dumps(out))


def write(path, version, fields):
    audio = eyed3.load(path)
    audio.initTag(version=VERSIONS[version])
    tag = audio.tag
    for key, value in fields.items():
        if key == "comment":
            tag.comments.set(value)
        elif key == "lyrics":
            tag.lyrics.set(value)
        elif key == "year":
            tag.recording_date = value
            if version == "1.1":  # the version 1 writer takes its year from here
                tag.release_date = value
        elif key == "track":
            tag.track_num = int(value)
        elif key == "txxx":
            tag.user_text_frames.set(value, "note")
        elif key == "picture":
            tag.images.set(3, bytes(range(256)) * 4, "image/png", "cover")
        else:
            setattr(tag, key, value)
    tag.save(version=VERSIONS[version])


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "v2")
    else:
        write(sys.argv[2], sys.argv[3], json.loads(sys.argv[4]))
