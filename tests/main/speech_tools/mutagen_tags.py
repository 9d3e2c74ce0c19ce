"""Writes and reads version 2.4 tags with mutagen, for the tag classes' interoperability tests.

write23 PATH        writes a version 2.3 tag of a title and an artist, without padding
write24 PATH DATE   writes a version 2.4 tag in mutagen's UTF-8 and UTF-16 (no byte order mark)
                    encodings: texts, a comment, lyrics, a user text, two pictures, and the
                    recording time DATE
stack PATH          puts a tag of a title and a picture over 1 MB at the start of the file, then a
                    newer tag of a title without padding in front of it, as taggers that put a new
                    tag in front of an old one leave them
ape PATH            appends an APE tag of version 2, with its header
lyrics3 PATH        appends a Lyrics3 tag of version 2, then a version 1 tag
read PATH           prints the tag as JSON: its version, each frame as stored (id, encoding and
                    values), the recording time as mutagen makes it of them, the audio's digest
"""
import hashlib
import io
import json
import sys

from mutagen.apev2 import APEv2
from mutagen.id3 import APIC, COMM, ID3, TALB, TDRC, TIT2, TPE1, TXXX, USLT, Encoding

PICTURE = bytes(range(256)) * 4


def write24(path, date):
    tag = ID3()
    tag.add(TIT2(encoding=Encoding.UTF8, text="Old title"))
    tag.add(TPE1(encoding=Encoding.UTF16BE, text="Ärtist ✓"))
    tag.add(TALB(encoding=Encoding.UTF8, text="Album"))
    tag.add(TDRC(encoding=Encoding.UTF8, text=date))
    tag.add(COMM(encoding=Encoding.UTF8, lang="eng", desc="", text="Comment ✓"))
    tag.add(USLT(encoding=Encoding.UTF8, lang="eng", desc="", text="Lyrics"))
    tag.add(TXXX(encoding=Encoding.UTF8, desc="note", text="extra"))
    tag.add(APIC(encoding=Encoding.UTF8, mime="image/png", type=3, desc="Front ✓", data=PICTURE))
    tag.add(APIC(encoding=Encoding.UTF16BE, mime="image/png", type=4, desc="Café", data=PICTURE[::-1]))
    tag.save(path, v2_version=4)


def write23(path):
    tag = ID3()
    tag.add(TIT2(encoding=Encoding.LATIN1, text="Old title"))
    tag.add(TPE1(encoding=Encoding.LATIN1, text="Old artist"))
    tag.save(path, v2_version=3, padding=lambda info: 0)


def stack(path):
    old = ID3()
    old.add(TIT2(encoding=Encoding.LATIN1, text="Older title"))
    old.add(APIC(encoding=Encoding.LATIN1, mime="image/png", type=3, desc="", data=PICTURE * 1200))
    old.save(path)
    new = ID3()
    new.add(TIT2(encoding=Encoding.LATIN1, text="Newer title"))
    front = io.BytesIO()
    new.save(front, padding=lambda info: 0)
    with open(path, "rb") as f:
        rest = f.read()
    with open(path, "wb") as f:
        f.write(front.getvalue() + rest)


def ape(path):
    tag = APEv2()
    tag["Artist"] = "APE artist"
    tag.save(path)


def lyrics3(path):
    fields = b"IND00002" + b"10" + b"LYR00008" + b"La la la"
    tag = b"LYRICSBEGIN" + fields
    v1 = b"TAG" + b"Lyrics".ljust(30, b"\0") + bytes(30 + 30 + 4 + 30) + b"\xff"
    with open(path, "ab") as f:
        f.write(tag + b"%06d" % len(tag) + b"LYRICS200" + v1)


def values(frame):
    if isinstance(frame, APIC):
        return [frame.desc, frame.type, hashlib.md5(frame.data).hexdigest()]
    if isinstance(frame, USLT):
        return [frame.desc, frame.text]
    texts = [str(t) for t in getattr(frame, "text", [])]
    return [frame.desc] + texts if hasattr(frame, "desc") else texts


def read(path):
    raw = ID3(path, translate=False)
    frames = [{"id": f.FrameID, "encoding": int(getattr(f, "encoding", -1)), "values": values(f)}
              for f in raw.values()]
    with open(path, "rb") as f:
        f.seek(raw.size)
        audio = hashlib.md5(f.read()).hexdigest()
    tdrc = ID3(path).get("TDRC")
    print(json.dumps({"version": ".".join(str(v) for v in raw.version), "frames": frames,
                      "tdrc": str(tdrc.text[0]) if tdrc else None, "audio": audio}))


if __name__ == "__main__":
    if sys.argv[1] == "write23":
        write23(sys.argv[2])
    elif sys.argv[1] == "write24":
        write24(sys.argv[2], sys.argv[3])
    elif sys.argv[1] in ("stack", "ape", "lyrics3"):
        globals()[sys.argv[1]](sys.argv[2])
    else:
        read(sys.argv[2])
