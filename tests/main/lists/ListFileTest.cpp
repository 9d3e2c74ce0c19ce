// The list file's writer and record parser, byte for byte.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/lists/ItemsListFile.h"

using namespace liststest;
using controls::gui::GridModel;

namespace {

// One grid row's values; the defaults describe a marked row with the audio icon and a range-all
// value of "1". The seven tags follow the order of ItemsListFile::TagKeys(), so tags[i] fills the
// i-th tag column.
struct Row {
    int32_t inc = 1;
    int32_t typeIcon = ItemsGrid::kAudioIcon;
    QString name, file, rangeAll = QStringLiteral("1"), start, length;
    std::array<QString, 7> tags;
};

// Fills one grid row from a Row. Inc and type go in as icon indices with the icon cell format, and
// every other value goes in as cell text. Each column is found by its key, so the grid's column
// order does not matter here.
void put(GridModel& g, int32_t row, const Row& r) {
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kInc), QVariant(), ItemsGrid::kIconCellFormat, r.inc);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kType), QString(), ItemsGrid::kIconCellFormat, r.typeIcon);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kItemName), r.name);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kFile), r.file);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kRangeAll), r.rangeAll);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kRangeStart), r.start);
    g.CellDetails(row, g.ColumnIndex(ItemsGrid::kRangeLength), r.length);
    for (int i = 0; i < 7; ++i) g.CellDetails(row, g.ColumnIndex(ItemsListFile::TagKeys()[i]), r.tags[size_t(i)]);
}

// Builds the expected bytes of one record by hand, independently of the writer. The elements come
// in a fixed order, the type is always "Audio", and no value is protected. Callers therefore pass
// values already in the form the writer gives them, and they append the file's closing CR LF
// themselves.
QByteArray record(const QString& inc, const QString& name, const QString& file, const QString& all,
                  const QString& start, const QString& length, const std::array<QString, 7>& tags) {
    QString s = "<ITEM><Inc>" + inc + "</Inc><Type>Audio</Type><Item Name>" + name + "</Item Name><COL_FILE>" + file +
                "</COL_FILE><COL_RANGE_ALL>" + all + "</COL_RANGE_ALL><COL_RANGE_START_TIME>" + start +
                "</COL_RANGE_START_TIME><COL_RANGE_LENGTH_TIME>" + length + "</COL_RANGE_LENGTH_TIME>";
    // The tag elements in the order the writer puts them: album, artist, comment, genre, year,
    // title, track.
    const char* keys[] = {"COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT", "COL_TAG_GEN",
                          "COL_TAG_YEAR",  "COL_TAG_TITLE",  "COL_TAG_TRACK"};
    for (int i = 0; i < 7; ++i)
        s += QStringLiteral("<%1>").arg(keys[i]) + tags[size_t(i)] + QStringLiteral("</%1>").arg(keys[i]);
    return (s + "</ITEM>").toUtf8();
}

// One writer case: a label for SCOPED_TRACE, the rows put into grid rows 1 to n, and the exact
// bytes of the whole file.
struct WriterCase {
    const char* what;
    std::vector<Row> rows;
    QByteArray expected;
};

}  // namespace

// Compares the writer's bytes with record() output, then reads the file back through both the text
// and the record parser, and checks that each parsed record is rebuilt to the same text.
TEST(ListFile, WriterTableByteForByteAndParsedBack) {
    const std::array<QString, 7> tags{"Album", "Artist", "Comment", "Genre", "2024", "Title", "7"};
    // Aggregate order is inc, typeIcon, name, file, rangeAll, start, length, tags.
    Row marked{1, 3, "take.mp3", "/audio/take.mp3", "1", "", "", tags};
    // An unmarked range row. Its icon of 4 is still written as Type "Audio", as the expected bytes
    // show.
    Row range{0, 4, "part.wav", "/audio/part.wav", "0", "30", "90", {}};
    Row utf{1, 3, QStringLiteral("Café ☕ Ωmega.mp3"), QStringLiteral("/höre/Café ☕ Ωmega.mp3"), "1", "", "", {}};
    // A < or > that forms no element text is written unchanged, and "&" is not escaped.
    Row brackets{1, 3, "a<b>c & d", "/x/a<b>c.wav", "1", "", "", {"<album>", "", "x > y", "", "", "", ""}};
    Row lineBreak{1, 3, "n.wav", "/x/n.wav", "1", "", "", {"", "", "line one\nline two", "", "", "", ""}};
    // Holds element texts inside values. A non-path value gains two blanks after "<" ("<ITEM>"
    // becomes "<  ITEM>"), while the path gains one ("<COL_FILE>" becomes "< COL_FILE>"). "<inc>"
    // is left alone because keys are matched with their case.
    Row elements{1, 3, "x<ITEM>y</COL_FILE>z<Inc>", "/x/<COL_FILE>.wav", "1", "", "", {"</ITEM>", "", "", "", "", "", "<inc>"}};
    Row item{1, 3, "<ITEM>", "/x/i.wav", "1", "", "", {}};
    // A name that looks like a complete path element must not be read as the record's path.
    Row fileName{1, 3, "<COL_FILE>/etc/hosts</COL_FILE>", "/x/h.wav", "1", "", "", {}};
    // Every value as the grid may hold it, the blanks that the writer adds already in some.
    Row everywhere{1, 3, "a< ITEM>b<  /ITEM>c", "/x/< Inc>.wav", "<COL_RANGE_ALL>", "</COL_RANGE_START_TIME>3",
                   "4<   COL_TAG_YEAR>", {"<COL_TAG_ALBUM>", "x</Item Name>", "<Type>\nline", "", "", "<Inc>", "<ITEM>"}};

    // Records follow one another with no separator, and the file ends with a single CR LF; an
    // empty grid writes only "\r\n". In "everywhere", a non-path value keeps a single blank as it
    // is but gets one more blank when it already has two or more ("<  /ITEM>" becomes "<
    // /ITEM>"). In the path, every count gains one ("< Inc>" becomes "<  Inc>").
    const std::vector<WriterCase> cases{
        {"a marked row with all fourteen values", {marked},
         record("1", "take.mp3", "/audio/take.mp3", "1", "", "", tags) + "\r\n"},
        {"a range row of a data track, unmarked", {range},
         record("0", "part.wav", "/audio/part.wav", "0", "30", "90", {}) + "\r\n"},
        {"two rows in row order", {marked, range},
         record("1", "take.mp3", "/audio/take.mp3", "1", "", "", tags) +
             record("0", "part.wav", "/audio/part.wav", "0", "30", "90", {}) + "\r\n"},
        {"an empty grid", {}, "\r\n"},
        {"non-ASCII names", {utf},
         record("1", QStringLiteral("Café ☕ Ωmega.mp3"), QStringLiteral("/höre/Café ☕ Ωmega.mp3"), "1", "", "", {}) + "\r\n"},
        {"< and > in values", {brackets},
         record("1", "a<b>c & d", "/x/a<b>c.wav", "1", "", "", {"<album>", "", "x > y", "", "", "", ""}) + "\r\n"},
        {"a tag with a line break", {lineBreak},
         record("1", "n.wav", "/x/n.wav", "1", "", "", {"", "", "line one\nline two", "", "", "", ""}) + "\r\n"},
        {"element texts inside values", {elements},
         record("1", "x<  ITEM>y<  /COL_FILE>z<  Inc>", "/x/< COL_FILE>.wav", "1", "", "",
                {"<  /ITEM>", "", "", "", "", "", "<inc>"}) +
             "\r\n"},
        {"a name that is a record's opening text", {item},
         record("1", "<  ITEM>", "/x/i.wav", "1", "", "", {}) + "\r\n"},
        {"a name that looks like a path's element", {fileName},
         record("1", "<  COL_FILE>/etc/hosts<  /COL_FILE>", "/x/h.wav", "1", "", "", {}) + "\r\n"},
        {"element texts and blanks in every value", {everywhere},
         record("1", "a< ITEM>b<   /ITEM>c", "/x/<  Inc>.wav", "<  COL_RANGE_ALL>", "<  /COL_RANGE_START_TIME>3",
                "4<    COL_TAG_YEAR>", {"<  COL_TAG_ALBUM>", "x<  /Item Name>", "<  Type>\nline", "", "", "<  Inc>", "<  ITEM>"}) +
             "\r\n"},
    };

    // Each case gets a fresh grid with the items columns set up, so no rows carry over between
    // cases.
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        GridModel g;
        ItemsGrid::SetupItemsGrid(g);
        // Grid rows are numbered from 1, so the row at vector index i goes to row i + 1.
        for (size_t i = 0; i < c.rows.size(); ++i) put(g, int32_t(i + 1), c.rows[i]);
        const QByteArray bytes = ItemsListFile::BuildListText(g);
        EXPECT_EQ(bytes, c.expected);

        // Written to disk and read back as the reader takes it.
        const QString path = scratch("case.flst");
        QString error;
        // The error text is shown only when the write fails.
        ASSERT_TRUE(ItemsListFile::WriteListFile(path, bytes, &error)) << error.toStdString();
        // The file on disk must hold exactly the bytes that were built.
        EXPECT_EQ(qvtest::readFile(path), c.expected);
        // Splitting at each "<ITEM>" gives the text before the first record, then one piece per
        // record.
        const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
        // For example, two rows give three pieces. An empty grid gives one piece, which is the
        // whole file.
        ASSERT_EQ(pieces.size(), qsizetype(c.rows.size()) + 1);
        // With records present, nothing comes before the first "<ITEM>". With none, the lone piece
        // is the file's "\r\n".
        EXPECT_EQ(pieces.first(), c.rows.empty() ? QStringLiteral("\r\n") : QString());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // The parser takes the piece after "<ITEM>", so pieces[i + 1] is row i.
            const ItemsListFile::ListRecord r = ItemsListFile::ParseRecord(pieces[qsizetype(i + 1)]);
            const Row& w = c.rows[i];
            // Every value comes back as it was, whatever it holds.
            ItemsListFile::ListRecord expected{QString::number(w.inc), "Audio", w.name, w.file, w.rangeAll,
                                               w.start, w.length, w.tags};
            // values() gives pointers to the record's fields in ElementKeys() order; the key index
            // v names the field in failure messages.
            const auto values = expected.values();
            for (size_t v = 0; v < values.size(); ++v) {
                // The reader joins the file's lines with CR LF; the path keeps its own line ends.
                if (values[v] != &expected.file) values[v]->replace("\n", "\r\n");
                // Every field is compared separately, so a failure names its element key.
                EXPECT_EQ(*r.values()[v], *values[v]) << ItemsListFile::ElementKeys()[qsizetype(v)].toStdString();
            }
            // A record read back is written to the same text (its line breaks now CR LF).
            QString written = ItemsListFile::BuildRecord(g, int32_t(i + 1));
            written.replace("\n", "\r\n");
            EXPECT_EQ(ItemsListFile::BuildRecord(r), written);
        }
    }
}

// The byte-based reader (spans over the raw bytes) must give the same record pieces as splitting
// the decoded text. The files cover an empty file, stray CR and LF, LF CR, an unclosed last record
// and a cut multibyte sequence.
TEST(ListFile, PiecesFromTheBytesAreThePiecesOfTheText) {
    const char* files[] = {
        "",
        "\r\n",
        "<ITEM>a</ITEM>\r\n",
        "<ITEM>a</ITEM><ITEM>b</ITEM>",
        "before<ITEM>one\ntwo\rthree\r\nfour\n\rfive</ITEM><ITEM>last\n\n",
        "<ITEM><ITEM>\r<ITEM>x\r",
        "<ITEM>caf\xc3\xa9 \xe2\x98\x95 and a broken \xe2\x98<ITEM>end",
    };
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        const QString path = scratch("pieces.flst");
        ASSERT_TRUE(qvtest::writeFile(path, bytes));
        const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
        const QByteArray read = ItemsListFile::ReadListBytes(path);
        QStringList fromBytes;
        // RecordSpans marks each record in the bytes, and PieceText decodes one span with the same
        // line-end handling as the text reader.
        for (const auto& span : ItemsListFile::RecordSpans(read)) fromBytes << ItemsListFile::PieceText(read, span);
        // mid(1) drops the text before the first record, which has no span.
        EXPECT_EQ(fromBytes, pieces.mid(1));
    }
}

// GetTagValue takes the first opening text and the first closing text of the key. It returns empty
// when either is missing or when the closing text comes first.
TEST(ListFile, GetTagValueTakesTheFirstOccurrences) {
    struct Case {
        const char* record;
        const char* tag;
        const char* value;
    } cases[] = {
        {"<Inc>1</Inc>", "Inc", "1"},
        {"<Inc></Inc>", "Inc", ""},
        {"<Inc>1", "Inc", ""},                        // no closing text
        {"1</Inc>", "Inc", ""},                       // no opening text
        {"</Inc><Inc>1</Inc>", "Inc", ""},            // the closing text comes first
        {"<Inc>1</Inc><Inc>2</Inc>", "Inc", "1"},     // the first element wins
        {"<inc>1</inc>", "Inc", ""},                  // keys are matched with their case
        {"<Item Name>a</Item Name>b</Item Name>", "Item Name", "a"},  // a value holding the closing text is cut
        {"<Item Name>a<b>c</Item Name>", "Item Name", "a<b>c"},
    };
    // The record text is printed with any failure because the cases carry no label.
    for (const Case& c : cases)
        EXPECT_EQ(ItemsListFile::GetTagValue(c.tag, c.record), c.value) << c.record;
}

// The path's own protection: ProtectValue adds exactly one blank after the "<" of an element text,
// and ValueFromElement removes one. Text that is not an element text, such as "<ITEMS>" or a
// trailing "<", passes through unchanged.
TEST(ListFile, PathsReadBackAsTheyWereAndOldFilesAsTheyMeant) {
    struct Case {
        const char* what;
        QString path;
        QString written;  // the "COL_FILE" value
    } cases[] = {
        {"a plain path", "/a/b c.wav", "/a/b c.wav"},
        {"< and > that make no element text", "/a/<b> <ITEMS>.wav", "/a/<b> <ITEMS>.wav"},
        {"a record's texts", "/a/<ITEM>x</ITEM>.wav", "/a/< ITEM>x< /ITEM>.wav"},
        {"a folder x< holding COL_FILE>y.wav", "/a/x</COL_FILE>y.wav", "/a/x< /COL_FILE>y.wav"},
        {"an element of another key", "/a/<Inc>.wav", "/a/< Inc>.wav"},
        {"a blank that the writer would add", "/a/< ITEM>.wav", "/a/<  ITEM>.wav"},
        {"several blanks", "/a/<   /COL_FILE>", "/a/<    /COL_FILE>"},
        {"a path ending in <", "/a/b<", "/a/b<"},
        {"line breaks", "/a/line\nbreak\r.wav", "/a/line\nbreak\r.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is protected with the file key's rule, which differs from the rule for other
        // values.
        EXPECT_EQ(ItemsListFile::ProtectValue(ItemsGrid::kFile, c.path), c.written);
        // Reading the protected form must give back the exact path.
        EXPECT_EQ(ItemsListFile::ValueFromElement(ItemsGrid::kFile, c.written), c.path);
        // Both the name and the path hold the same text, so the two protection rules meet in one
        // record.
        ItemsListFile::ListRecord r;
        r.file = c.path;
        r.itemName = c.path;
        const QString record = ItemsListFile::BuildRecord(r);
        // Two pieces means the "<ITEM>" inside the path did not start a second record.
        EXPECT_EQ(ItemsListFile::SplitRecords(record).size(), 2);
        EXPECT_EQ(ItemsListFile::ParseRecord(ItemsListFile::SplitRecords(record)[1]).file, c.path);

        // Through the file's bytes, as the loader reads them.
        const QString path = scratch("paths.flst");
        // The record is written as the writer's file would be, followed by the closing CR LF.
        ASSERT_TRUE(qvtest::writeFile(path, record.toUtf8() + "\r\n"));
        const QByteArray bytes = ItemsListFile::ReadListBytes(path);
        const auto spans = ItemsListFile::RecordSpans(bytes);
        // Exactly one span: the protected texts must not split the record in the byte reader
        // either.
        ASSERT_EQ(spans.size(), 1);
        EXPECT_EQ(ItemsListFile::ParseRecord(ItemsListFile::PieceText(bytes, spans[0])).file, c.path);
    }
    // The writer used to put a blank after the "<" of an element text in a path: such a path is
    // read as it was before it was written.
    EXPECT_EQ(ItemsListFile::ValueFromElement(ItemsGrid::kFile, "/a/< ITEM>< /COL_FILE>.wav"), "/a/<ITEM></COL_FILE>.wav");
}

// Every value but the path: the tags, the name, the range texts, the mark and the type.
TEST(ListFile, TagsReadBackAsTheyWereAndOldFilesAsBefore) {
    // For every key except the path, one element text gains two blanks after "<". A value that
    // already has one blank is left as it is, and two or more blanks get one more. Reading removes
    // two blanks only when there are at least two, so a single blank reads back unchanged.
    struct Case {
        const char* what;
        QString tag;
        QString written;  // the element's value
    } cases[] = {
        {"a plain tag", "Rock & Roll", "Rock & Roll"},
        {"< and > that make no element text", "<b> <ITEMS>", "<b> <ITEMS>"},
        {"a record's opening text", "a<ITEM>b", "a<  ITEM>b"},
        {"the element's own closing text", "m</COL_TAG_GEN>n", "m<  /COL_TAG_GEN>n"},
        {"one blank, as the writer used to put it", "x< ITEM>y", "x< ITEM>y"},
        {"two blanks", "p<  /ITEM>q", "p<   /ITEM>q"},
        {"an element of another key", "<Inc>", "<  Inc>"},
        {"a tag ending in <", "b<", "b<"},
        {"only a record's opening text", "<ITEM>", "<  ITEM>"},
        {"a path's element", "<COL_FILE>/etc/hosts</COL_FILE>", "<  COL_FILE>/etc/hosts<  /COL_FILE>"},
        {"the name's element, its key holding a blank", "</Item Name>", "<  /Item Name>"},
    };
    // ElementKeys() also orders values(), so index k pairs a key with its field below.
    const QStringList& keys = ItemsListFile::ElementKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& key : keys) {
            // The path has its own one-blank rule, tested separately above.
            if (key == ItemsGrid::kFile) continue;
            EXPECT_EQ(ItemsListFile::ProtectValue(key, c.tag), c.written) << key.toStdString();
            EXPECT_EQ(ItemsListFile::ValueFromElement(key, c.written), c.tag) << key.toStdString();
        }
        ItemsListFile::ListRecord r;
        // Every field, inc and type included, gets the same text; then the path is set to a plain
        // value so that only the other rules are tested.
        for (QString* value : r.values()) *value = c.tag;
        r.file = "/a.wav";
        const QString record = ItemsListFile::BuildRecord(r);
        const QStringList pieces = ItemsListFile::SplitRecords(record);
        ASSERT_EQ(pieces.size(), 2);
        // pieces[1] is the record, because the text before it is empty.
        const ItemsListFile::ListRecord back = ItemsListFile::ParseRecord(pieces[1]);
        for (qsizetype k = 0; k < keys.size(); ++k)
            EXPECT_EQ(*back.values()[size_t(k)], *r.values()[size_t(k)]) << keys[k].toStdString();
    }
    // A file the writer made before holds an element text in a value with one blank after its
    // "<": it reads as it always has, and is written back byte for byte.
    const QByteArray old = "<ITEM><Inc>1</Inc><COL_FILE>/a.wav</COL_FILE><COL_TAG_TITLE>a< ITEM>b</COL_TAG_TITLE>"
                           "<COL_TAG_GEN>m< /COL_TAG_GEN>n</COL_TAG_GEN></ITEM>";
    // record() writes values without protection, so this record holds the one-blank forms that
    // older files contain.
    const QByteArray oldWhole = record("1", "< ITEM>", "/a/< ITEM>.wav", "1", "", "",
                                       {"", "", "", "", "", "< COL_FILE>/etc/hosts< /COL_FILE>", ""});
    const QString path = scratch("old.flst");
    // Two records and one CR LF give three pieces: the empty leading piece, then each record.
    ASSERT_TRUE(qvtest::writeFile(path, old + oldWhole + "\r\n"));
    const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
    ASSERT_EQ(pieces.size(), 3);
    const ItemsListFile::ListRecord r = ItemsListFile::ParseRecord(pieces[1]);
    // tags[5] is the title and tags[3] the genre, following the tag element order.
    EXPECT_EQ(r.tags[5], "a< ITEM>b");
    EXPECT_EQ(r.tags[3], "m< /COL_TAG_GEN>n");
    // A one-blank value is written back unchanged, so an old file survives a save byte for byte.
    EXPECT_TRUE(ItemsListFile::BuildRecord(r).contains("<COL_TAG_TITLE>a< ITEM>b</COL_TAG_TITLE>"));
    EXPECT_TRUE(ItemsListFile::BuildRecord(r).contains("<COL_TAG_GEN>m< /COL_TAG_GEN>n</COL_TAG_GEN>"));
    const ItemsListFile::ListRecord whole = ItemsListFile::ParseRecord(pieces[2]);
    EXPECT_EQ(whole.itemName, "< ITEM>");
    EXPECT_EQ(whole.tags[5], "< COL_FILE>/etc/hosts< /COL_FILE>");
    // In the path, the single blank is read as protection and is removed.
    EXPECT_EQ(whole.file, "/a/<ITEM>.wav");
    // The whole old record, path included, rebuilds to its original bytes because the path regains
    // its one blank.
    EXPECT_EQ(ItemsListFile::BuildRecord(whole).toUtf8(), oldWhole);
}

// The reader makes every line break CR LF, including a lone CR and an LF CR pair, except inside a
// complete path element, where they stay as they are. The file's final CR LF does not end up in
// the last piece.
TEST(ListFile, LineEndsOfThePathAreKeptAndTheOthersMadeCrLf) {
    const QByteArray file = "<ITEM><Item Name>a\nb</Item Name><COL_FILE>/x/a\nb\r\nc\rd\n\n</COL_FILE>"
                            "<COL_TAG_COMMENT>e\rf</COL_TAG_COMMENT></ITEM>"
                            "<ITEM><COL_FILE>/x/cut\ninside\r\n";
    const QString path = scratch("ends.flst");
    ASSERT_TRUE(qvtest::writeFile(path, file));
    const QByteArray bytes = ItemsListFile::ReadListBytes(path);
    const auto spans = ItemsListFile::RecordSpans(bytes);
    ASSERT_EQ(spans.size(), 2);
    const QString first = ItemsListFile::PieceText(bytes, spans[0]);
    EXPECT_EQ(first, "<Item Name>a\r\nb</Item Name><COL_FILE>/x/a\nb\r\nc\rd\n\n</COL_FILE>"
                     "<COL_TAG_COMMENT>e\r\nf</COL_TAG_COMMENT></ITEM>");
    EXPECT_EQ(ItemsListFile::ParseRecord(first).file, "/x/a\nb\r\nc\rd\n\n");
    // HasElement requires both the opening and the closing text of the key.
    EXPECT_TRUE(ItemsListFile::HasElement("COL_FILE", first));
    // A path cut by the end of the file is no whole element.
    const QString second = ItemsListFile::PieceText(bytes, spans[1]);
    // With no closing text the path is not an element, so its LF became CR LF like any other text.
    EXPECT_EQ(second, "<COL_FILE>/x/cut\r\ninside");
    EXPECT_FALSE(ItemsListFile::HasElement("COL_FILE", second));
    // A closing text before the opening text does not make an element.
    EXPECT_FALSE(ItemsListFile::HasElement("COL_FILE", "</COL_FILE><COL_FILE>"));
    EXPECT_FALSE(ItemsListFile::HasElement("COL_FILE", "<Inc>1</Inc>"));
    // An empty element still counts as present.
    EXPECT_TRUE(ItemsListFile::HasElement("COL_FILE", "<COL_FILE></COL_FILE>"));
}

// The side file is named after the list with ".flst" removed wherever it appears, and " - records
// not read.txt" appended.
TEST(ListFile, SideFileNameNeverHoldsTheListExtension) {
    EXPECT_EQ(ItemsListFile::SideFilePath("/l/My List.flst"), "/l/My List - records not read.txt");
    EXPECT_EQ(ItemsListFile::SideFilePath("/l/a.flst.bak"), "/l/a.bak - records not read.txt");
    // Repeated extensions are all removed, not only the last one.
    EXPECT_FALSE(ItemsListFile::SideFilePath("/l/x.flst.flst").contains(".flst"));
}

// A 250-byte name plus ".flst" fills a 255-byte file name. The side file's suffix is 23 bytes, so
// at most 232 bytes of the name fit, cut back to a whole UTF-8 character.
TEST(ListFile, ALongListNameIsCutForTheSideFileAtAWholeCharacter) {
    const QString ending = " - records not read.txt";
    const QString folder = qvtest::scratchDir() + u'/';
    // A character outside the BMP, written as its UTF-8 bytes.
    const QString note = QString::fromUtf8("\xf0\x9f\x8e\xb5");  // four bytes, two UTF-16 units
    struct Case {
        QString name;  // 250 bytes: the list's file name takes the whole 255
        int kept;      // bytes of it in the side file's name
    } cases[] = {
        {QString(250, u'a'), 232},
        {QString(125, QChar(0xe9)), 232},
        {QString(231, u'b') + QString(8, QChar(0xe9)) + "ccc", 231},
        {"a" + note.repeated(62) + "b", 229},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        // Each name must be exactly 250 bytes for the kept counts to hold.
        ASSERT_EQ(c.name.toUtf8().size(), 250);
        const QString list = folder + c.name + ".flst";
        ASSERT_TRUE(qvtest::writeFile(list, "\r\n"));
        const QString side = ItemsListFile::SideFilePath(list);
        ASSERT_TRUE(side.startsWith(folder) && side.endsWith(ending));
        // The kept part of the name lies between the folder and the fixed ending.
        const QString cut = side.mid(folder.size()).chopped(ending.size());
        EXPECT_TRUE(c.name.startsWith(cut));
        EXPECT_EQ(cut.toUtf8().size(), c.kept);
        // The cut decodes back to itself, so no partial character remains.
        EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut);
        QString error;
        // Each piece is written with "<ITEM>" put back in front and a CR LF after it.
        EXPECT_TRUE(ItemsListFile::AppendToSideFile(list, {"<Inc>1</Inc></ITEM>"}, &error)) << error.toStdString();
        EXPECT_EQ(qvtest::readFile(side), "<ITEM><Inc>1</Inc></ITEM>\r\n");
    }
}

// A record already in the side file, or repeated within one call, is written only once, even when
// it holds LF or CR LF of its own.
TEST(ListFile, TheSideFileTakesEachRecordOnce) {
    const QString list = scratch("once.flst");
    const QString side = ItemsListFile::SideFilePath(list);
    const QString a = "<COL_FILE>/x/a\nb.wav</COL_FILE><COMMENT>1\r\n2</COMMENT></ITEM>";
    const QString b = "<Inc>x</Inc></ITEM>";
    // The second "a" in the same call is skipped.
    ASSERT_TRUE(ItemsListFile::AppendToSideFile(list, {a, b, a}));
    EXPECT_EQ(qvtest::readFile(side), ("<ITEM>" + a + "\r\n<ITEM>" + b + "\r\n").toUtf8());
    // Both records are already present, so the file does not change.
    ASSERT_TRUE(ItemsListFile::AppendToSideFile(list, {b, a}));
    EXPECT_EQ(qvtest::readFile(side), ("<ITEM>" + a + "\r\n<ITEM>" + b + "\r\n").toUtf8());
    // A side file that its user ended without a line break, or with LF alone, gets the new
    // records on lines of their own.
    ASSERT_TRUE(qvtest::writeFile(side, ("<ITEM>" + b + "\n<ITEM>" + a).toUtf8()));
    // Only the new record is added. A CR LF goes first because the file's last line was not ended.
    ASSERT_TRUE(ItemsListFile::AppendToSideFile(list, {a, b, "<Inc>2</Inc></ITEM>"}));
    EXPECT_EQ(qvtest::readFile(side), ("<ITEM>" + b + "\n<ITEM>" + a + "\r\n<ITEM><Inc>2</Inc></ITEM>\r\n").toUtf8());
}

// A write that fails partway must leave the previous list file unchanged and leave no other file
// behind in the folder.
TEST(ListFile, AFailedSaveLeavesTheOldFile) {
    const QString path = scratch("kept.flst");
    ASSERT_TRUE(qvtest::writeFile(path, "<ITEM>old</ITEM>\r\n"));
    QString error;
    {
        // The size limit holds only inside these braces, so the checks that follow can read files
        // normally.
        qvtest::FileSizeLimit limit(4);
        // 1000 bytes exceed the 4-byte limit, so the write fails.
        EXPECT_FALSE(ItemsListFile::WriteListFile(path, QByteArray(1000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(qvtest::readFile(path), "<ITEM>old</ITEM>\r\n");
    // Only the original file remains: any temporary file the save used is gone.
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files), QStringList{"kept.flst"});
}
