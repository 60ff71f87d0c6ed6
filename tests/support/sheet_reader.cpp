/*
 * Reads a spreadsheet by running an embedded Python script in a child process and turning the JSON
 * it prints into SheetContents. Both sides share a small vocabulary: "rows" holds arrays of cells,
 * with "t" for the kind, "v" for the text and "f" for the number format, while "bom", "frozen" and
 * "autofilter" describe the file. A key or kind renamed on one side must be renamed on the other.
 * readSheet blocks until the script ends and reports failure through the error field.
 */
#include "sheet_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace erp::test {

namespace {

// The extension picks the branch: a csv yields text cells only and exits early. In a workbook, a
// cell's style index leads through xfs to a format id and then to its code, or "?" if unknown.
// Cells the XML omits before a present one are padded as blank, so a cell's index is its column:
// AB7 gives 1*26 + 2 - 1 = 27. Omitted rows are not padded.
const char* const kReader = R"PY(
import csv, io, json, re, sys, zipfile
import xml.etree.ElementTree as ET

path = sys.argv[1]
if path.lower().endswith('.csv'):
    raw = open(path, 'rb').read()
    text = raw.decode('utf-8-sig')
    rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';'))
    print(json.dumps({'bom': raw.startswith(b'\xef\xbb\xbf'),
                      'rows': [[{'t': 's', 'v': f} for f in r] for r in rows]}))
    sys.exit(0)

M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
book = zipfile.ZipFile(path)
names = book.namelist()
shared = []
if 'xl/sharedStrings.xml' in names:
    for si in ET.fromstring(book.read('xl/sharedStrings.xml')).iter(M + 'si'):
        shared.append(''.join(t.text or '' for t in si.iter(M + 't')))
styles = ET.fromstring(book.read('xl/styles.xml'))
codes = {0: 'General', 1: '0', 2: '0.00', 3: '#,##0', 4: '#,##0.00', 14: 'mm-dd-yy'}
for f in styles.iter(M + 'numFmt'):
    codes[int(f.get('numFmtId'))] = f.get('formatCode')
xfs = [int(x.get('numFmtId', '0')) for x in styles.find(M + 'cellXfs').iter(M + 'xf')]

def column(ref):
    n = 0
    for ch in re.match('[A-Z]+', ref).group(0):
        n = n * 26 + ord(ch) - 64
    return n - 1

sheet = ET.fromstring(book.read('xl/worksheets/sheet1.xml'))
rows = []
for r in sheet.find(M + 'sheetData').iter(M + 'row'):
    cells = []
    for c in r.iter(M + 'c'):
        while len(cells) < column(c.get('r')):
            cells.append({'t': 'b'})
        kind = c.get('t')
        if kind == 's':
            cells.append({'t': 's', 'v': shared[int(c.find(M + 'v').text)]})
        elif kind == 'inlineStr':
            cells.append({'t': 's', 'v': ''.join(t.text or '' for t in c.iter(M + 't'))})
        elif kind == 'str':
            cells.append({'t': 's', 'v': c.find(M + 'v').text or ''})
        else:
            v = c.find(M + 'v')
            fmt = codes.get(xfs[int(c.get('s', '0'))], '?')
            cells.append({'t': 'n', 'v': v.text if v is not None else '', 'f': fmt})
    rows.append(cells)
pane = sheet.find(M + 'sheetViews/' + M + 'sheetView/' + M + 'pane')
frozen = pane is not None and pane.get('state') == 'frozen' and pane.get('ySplit') == '1'
auto = sheet.find(M + 'autoFilter')
print(json.dumps({'rows': rows, 'frozen': frozen, 'autofilter': auto.get('ref') if auto is not None else ''}))
)PY";

}  // namespace

SheetContents readSheet(const QString& path)
{
    SheetContents contents;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // False also when python3 could not be started or ran past two minutes; the exit code is
    // looked at only once the process has finished.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        contents.error = QStringLiteral("python3 could not read %1: %2")
                             .arg(path, QString::fromUtf8(python.readAllStandardError()));
        return contents;
    }
    // A key the script did not print reads as false or empty, so a csv leaves frozenTitle and
    // autoFilter unset and a workbook leaves byteOrderMark false.
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    contents.frozenTitle = root.value(QStringLiteral("frozen")).toBool();
    contents.autoFilter = root.value(QStringLiteral("autofilter")).toString();
    contents.byteOrderMark = root.value(QStringLiteral("bom")).toBool();
    for (const QJsonValue& row : root.value(QStringLiteral("rows")).toArray()) {
        std::vector<SheetCell>& cells = contents.rows.emplace_back();
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonObject c = cell.toObject();
            SheetCell& out = cells.emplace_back();
            const QString kind = c.value(QStringLiteral("t")).toString();
            out.blank = kind == u'b';
            out.number = kind == u'n';
            out.text = c.value(QStringLiteral("v")).toString();
            out.value = out.number ? out.text.toDouble() : 0.0;
            out.format = c.value(QStringLiteral("f")).toString();
        }
    }
    return contents;
}

}  // namespace erp::test
