#!/usr/bin/python3
"""Office files for the report tests, made and read with outside readers
(python3-openpyxl, python3-docx).

  office_fixtures.py check                 exits 0 when the modules load
  office_fixtures.py fill-xlsx OUT         a workbook with every placeholder case
  office_fixtures.py fill-docx OUT         a document with every placeholder case
  office_fixtures.py formulas-xlsx OUT     a table anchor above a total, formulas, a
                                          shared formula, a defined name, a text cell
  office_fixtures.py beside-xlsx OUT       cells beside a table anchor, with formulas and a
                                          name pointing at them (for a shift to the right)
  office_fixtures.py dump-xlsx FILE        cells, styles and pictures as JSON
  office_fixtures.py names-xlsx FILE       the defined names and what they refer to, as JSON
  office_fixtures.py dump-docx FILE        paragraphs, tables and pictures as JSON
"""
import io
import json
import posixpath
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    'xdr': 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing',
    'r': 'http://schemas.openxmlformats.org/officeDocument/2006/relationships',
    'a': 'http://schemas.openxmlformats.org/drawingml/2006/main',
    'rel': 'http://schemas.openxmlformats.org/package/2006/relationships',
    'wp': 'http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing',
}


def png(width, height, colour):
    from PIL import Image
    data = io.BytesIO()
    Image.new('RGB', (width, height), colour).save(data, 'PNG')
    data.seek(0)
    return data


def mark(path, marks):
    """marks: drawing part -> list of (descr, title) per picture in order."""
    with zipfile.ZipFile(path) as zin:
        items = [(i, zin.read(i.filename)) for i in zin.infolist()]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as zout:
        for info, data in items:
            if info.filename in marks:
                values = list(marks[info.filename])

                def put(match):
                    if not values:
                        return match.group(0)
                    descr, title = values.pop(0)
                    tag = re.sub(r' (descr|title)="[^"]*"', '', match.group(0)[:-2])
                    return tag + ' descr="%s" title="%s"/>' % (descr, title)
                data = re.sub(r'<(?:xdr:)?cNvPr [^>]*/>', put, data.decode('utf-8')).encode('utf-8')
            zout.writestr(info, data)


def fill_xlsx(out):
    import openpyxl
    from openpyxl.drawing.image import Image
    book = openpyxl.Workbook()
    one = book.active
    one.title = 'One'
    one['A1'] = 'title'
    one['E1'] = ' {{YYYY}}-{{mm}}-{{DD}} {{HH}}:{{MM}}:{{SS}} '
    one['E2'] = '{{YYYY}}'
    one['B3'] = '{{UNIT}}'
    one['B5'] = '  {{MH}}  '
    one['D6'] = 'beside'
    one['B9'] = 'below'
    one['J2'] = '{{MH}} more'
    picture = Image(png(40, 30, (255, 0, 0)))
    one.add_image(picture, 'B20')
    other = Image(png(40, 30, (0, 0, 255)))
    one.add_image(other, 'F20')
    two = book.create_sheet('Two')
    two['C2'] = '{{MH}}'
    two['A1'] = '{{UNIT}}'
    marked = Image(png(40, 30, (0, 255, 0)))
    two.add_image(marked, 'D10')
    far = book.create_sheet('Three')
    far['A61'] = '{{UNIT}}'
    far['BI2'] = '{{MH}}'
    far['A1'] = 'near'
    book.save(out)
    mark(out, {'xl/drawings/drawing1.xml': [('{{IP}}', 'any'), ('{{IP}}', 'second')],
               'xl/drawings/drawing2.xml': [('', '{{IP}}')]})


def formulas_xlsx(out):
    """The table grows between its header and an end row inside the SUM's
    range, as office users keep a total below a table."""
    import openpyxl
    from openpyxl.workbook.defined_name import DefinedName
    book = openpyxl.Workbook()
    one = book.active
    one.title = 'One'
    one['A1'] = 'title'
    one['B5'] = '{{MH}}'
    one['B6'] = 'end'
    one['B7'] = 'Total'
    one['F7'] = '=SUM(D5:D6)'
    one['G7'] = '=F7*2'
    one['G8'] = '=F8*2'
    one['F8'] = 5
    one['H1'] = '=$F$8'
    one['H3'] = '=SUM(D1:D2)'
    two = book.create_sheet('Two')
    two['A1'] = '=One!F7'
    two['A2'] = '=Total*1'
    two['A3'] = "=SUM('One'!D5:D6)"
    two['B1'].number_format = '@'
    book.defined_names.append(DefinedName('Total', attr_text='One!$F$7'))
    book.save(out)
    # G7:G8 as one shared formula, as the office program stores a filled-down one.
    with zipfile.ZipFile(out) as zin:
        items = [(i, zin.read(i.filename)) for i in zin.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as zout:
        for info, data in items:
            if info.filename == 'xl/worksheets/sheet1.xml':
                text = data.decode('utf-8')
                assert '<f>F7*2</f>' in text and '<f>F8*2</f>' in text
                text = text.replace('<f>F7*2</f>', '<f t="shared" ref="G7:G8" si="0">F7*2</f>')
                text = text.replace('<f>F8*2</f>', '<f t="shared" si="0"/>')
                data = text.encode('utf-8')
            zout.writestr(info, data)


def beside_xlsx(out):
    """Cells C5:D6 will be moved right by two columns; formulas and a name
    on both sheets point at them, at a range across them and past them."""
    import openpyxl
    from openpyxl.workbook.defined_name import DefinedName
    book = openpyxl.Workbook()
    one = book.active
    one.title = 'One'
    one['C5'] = 'a'
    one['D5'] = 7
    one['C6'] = 3
    one['A10'] = '=SUM(C5:D6)'
    one['A11'] = '=D5*2'
    one['A12'] = '=SUM(C1:C9)'
    one['A13'] = '=SUM(A5:D6)'
    two = book.create_sheet('Two')
    two['A1'] = '=One!C6'
    book.defined_names.append(DefinedName('Beside', attr_text='One!$D$5'))
    book.save(out)


def fill_docx(out):
    import docx
    from docx.shared import Pt
    doc = docx.Document()
    doc.add_paragraph('Date {{YYYY}}/{{MM}}/{{mm}} {{DD}} {{HH}}:{{SS}}')
    doc.add_paragraph('Again {{YYYY}}')
    p = doc.add_paragraph('Unit ')
    p.add_run('{{UN')
    p.add_run('IT}} end')
    doc.add_table(rows=1, cols=1).cell(0, 0).text = 'no table here'
    table = doc.add_table(rows=3, cols=2)
    table.cell(0, 0).text = 'left'
    table.cell(1, 0).text = 'x {{MH}} y'
    table.cell(2, 0).text = 'template row'
    shape = doc.add_picture(png(40, 30, (255, 0, 0)), width=Pt(120), height=Pt(90))
    shape._inline.docPr.set('title', '{{IP}}')
    second = doc.add_picture(png(40, 30, (0, 255, 0)), width=Pt(60), height=Pt(45))
    second._inline.docPr.set('descr', '{{IP}}')
    doc.save(out)


def resolve(folder, target):
    if target.startswith('/'):
        return target[1:]
    return posixpath.normpath(posixpath.join(folder, target))


def dump_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    zf = zipfile.ZipFile(path)
    result = []
    for index, sheet in enumerate(book.worksheets, start=1):
        cells, types, align, border, fill = {}, {}, {}, {}, {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[cell.coordinate] = str(cell.value)
                    types[cell.coordinate] = 'number' if isinstance(cell.value, (int, float)) else 'text'
                if cell.data_type == 'f':
                    types[cell.coordinate] = 'formula'
                if cell.alignment is not None and cell.alignment.horizontal:
                    align[cell.coordinate] = cell.alignment.horizontal
                if cell.border is not None and cell.border.left is not None and cell.border.left.style:
                    border[cell.coordinate] = cell.border.left.style
                if cell.fill is not None and cell.fill.fill_type == 'solid':
                    fill[cell.coordinate] = str(cell.fill.fgColor.rgb)[-6:]
        pictures = []
        sheet_part = 'xl/worksheets/sheet%d.xml' % index
        rels_part = 'xl/worksheets/_rels/sheet%d.xml.rels' % index
        if rels_part in zf.namelist():
            for rel in ET.fromstring(zf.read(rels_part)).findall('rel:Relationship', NS):
                if not rel.get('Type').endswith('/drawing'):
                    continue
                drawing = resolve('xl/worksheets', rel.get('Target'))
                drels_part = posixpath.join(posixpath.dirname(drawing), '_rels', posixpath.basename(drawing) + '.rels')
                targets = {}
                if drels_part in zf.namelist():
                    for d in ET.fromstring(zf.read(drels_part)).findall('rel:Relationship', NS):
                        targets[d.get('Id')] = resolve(posixpath.dirname(drawing), d.get('Target'))
                for anchor in ET.fromstring(zf.read(drawing)):
                    pic = anchor.find('xdr:pic', NS)
                    if pic is None:
                        continue
                    props = pic.find('xdr:nvPicPr/xdr:cNvPr', NS)
                    blip = pic.find('xdr:blipFill/a:blip', NS)
                    media = targets.get(blip.get('{%s}embed' % NS['r']), '')
                    start = anchor.find('xdr:from', NS)
                    entry = {'row': int(start.find('xdr:row', NS).text) + 1,
                             'col': int(start.find('xdr:col', NS).text) + 1,
                             'descr': props.get('descr', ''), 'title': props.get('title', ''),
                             'media': media in zf.namelist()}
                    # The box the picture is shown in, in EMU: the anchor's
                    # own extent (one-cell anchors) or the picture's frame.
                    extent = anchor.find('xdr:ext', NS)
                    if extent is None:
                        extent = pic.find('xdr:spPr/a:xfrm/a:ext', NS)
                    if extent is not None:
                        entry['extent'] = [int(extent.get('cx')), int(extent.get('cy'))]
                    offset = pic.find('xdr:spPr/a:xfrm/a:off', NS)
                    if offset is not None:
                        entry['offset'] = [int(offset.get('x')), int(offset.get('y'))]
                    end = anchor.find('xdr:to', NS)
                    if end is not None:
                        entry['toRow'] = int(end.find('xdr:row', NS).text) + 1
                        entry['toCol'] = int(end.find('xdr:col', NS).text) + 1
                    if media in zf.namelist():
                        from PIL import Image
                        image = Image.open(io.BytesIO(zf.read(media))).convert('RGB')
                        entry['size'] = list(image.size)
                        entry['pixel'] = '%02x%02x%02x' % image.getpixel((image.size[0] // 2, image.size[1] // 2))
                    pictures.append(entry)
        result.append({'name': sheet.title, 'cells': cells, 'types': types, 'align': align, 'border': border,
                       'fill': fill, 'pictures': pictures})
    print(json.dumps(result))


def names_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    print(json.dumps({n.name: n.attr_text for n in book.defined_names.definedName}))


def dump_docx(path):
    import docx
    doc = docx.Document(path)
    tables = [[[cell.text for cell in row.cells] for row in table.rows] for table in doc.tables]
    pictures = []
    for shape in doc.inline_shapes:
        pr = shape._inline.docPr
        pictures.append({'descr': pr.get('descr', ''), 'title': pr.get('title', ''),
                         'width': round(shape.width / 12700, 1), 'height': round(shape.height / 12700, 1)})
    print(json.dumps({'paragraphs': [p.text for p in doc.paragraphs], 'tables': tables, 'pictures': pictures}))


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'check':
        import openpyxl  # noqa: F401
        import docx  # noqa: F401
        import PIL  # noqa: F401
    elif command == 'fill-xlsx':
        fill_xlsx(sys.argv[2])
    elif command == 'formulas-xlsx':
        formulas_xlsx(sys.argv[2])
    elif command == 'beside-xlsx':
        beside_xlsx(sys.argv[2])
    elif command == 'names-xlsx':
        names_xlsx(sys.argv[2])
    elif command == 'fill-docx':
        fill_docx(sys.argv[2])
    elif command == 'dump-xlsx':
        dump_xlsx(sys.argv[2])
    elif command == 'dump-docx':
        dump_docx(sys.argv[2])
