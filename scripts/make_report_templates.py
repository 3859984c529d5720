#!/usr/bin/python3
"""Writes the built-in report templates of the report page into
app/resources/templates/ (python3-openpyxl, python3-docx, python3-pil).

  scripts/make_report_templates.py [output folder]

The files are committed; run this again only to change them."""
import io
import os
import re
import sys
import zipfile

from PIL import Image, ImageDraw, ImageFont
import openpyxl
from openpyxl.drawing.image import Image as XlImage
from openpyxl.styles import Font
import docx
from docx.shared import Cm, Mm, Pt

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', 'app', 'resources', 'templates')
DATE_HYPHENS = '{{YYYY}}-{{mm}}-{{DD}}-{{HH}}-{{MM}}-{{SS}}'
DATE_TEXT = '{{YYYY}}-{{mm}}-{{DD}} {{HH}}:{{MM}}:{{SS}}'


def font(size):
    for path in ('/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc',
                 '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'):
        if os.path.exists(path):
            return ImageFont.truetype(path, size), 'CJK' in path
    return ImageFont.load_default(), False


def picture(width, height, lines, colour):
    image = Image.new('RGB', (width, height), colour)
    draw = ImageDraw.Draw(image)
    face, cjk = font(18)
    draw.rectangle([0, 0, width - 1, height - 1], outline=(90, 90, 90), width=3)
    y = height // 2 - 14 * len(lines)
    for text in lines:
        if not cjk and any(ord(ch) > 0x2000 for ch in text):
            continue
        draw.text((16, y), text, fill=(40, 40, 40), font=face)
        y += 28
    data = io.BytesIO()
    image.save(data, 'PNG')
    data.seek(0)
    return data


def image_placeholder():
    return picture(480, 360, ['Image placeholder', 'Give this picture the title or', 'alternative text {{IP}}.',
                              '图片占位符：请将图片的标题或', '可选文字设为 {{IP}}'], (225, 232, 240))


def logo():
    return picture(160, 60, ['LOGO'], (240, 240, 240))


def mark_pictures(path, count):
    """Gives the first count pictures of every drawing the description {{IP}}."""
    with zipfile.ZipFile(path) as zin:
        items = [(i, zin.read(i.filename)) for i in zin.infolist()]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as zout:
        for info, data in items:
            if re.match(r'xl/drawings/drawing\d+\.xml$', info.filename):
                text = data.decode('utf-8')
                done = [0]

                def add(match):
                    if done[0] >= count:
                        return match.group(0)
                    done[0] += 1
                    tag = re.sub(r' (descr|title)="[^"]*"', '', match.group(0)[:-2])
                    return tag + ' descr="{{IP}}" title="{{IP}}"/>'
                text = re.sub(r'<(?:xdr:)?cNvPr [^>]*/>', add, text)
                data = text.encode('utf-8')
            zout.writestr(info, data)


def a4_sheet(sheet):
    """A4 upright, every column on one page wide: the date in I5 and the
    pictures beside each other print on the first page."""
    sheet.page_setup.paperSize = sheet.PAPERSIZE_A4
    sheet.page_setup.orientation = sheet.ORIENTATION_PORTRAIT
    sheet.page_setup.fitToWidth = 1
    sheet.page_setup.fitToHeight = 0
    sheet.sheet_properties.pageSetUpPr.fitToPage = True


def a4_document(doc):
    for section in doc.sections:
        section.page_width, section.page_height = Mm(210), Mm(297)
        section.left_margin = section.right_margin = Mm(25)
        section.top_margin = section.bottom_margin = Mm(25)


def workbook(name, units, tables, pictures):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Report'
    sheet['A1'] = 'Measurement Report'
    sheet['A1'].font = Font(size=16, bold=True)
    sheet['A3'] = 'Sample:'
    sheet['A4'] = 'Operator:'
    sheet['A5'] = 'Notes:'
    sheet['H5'] = 'Date:'
    sheet['I5'] = DATE_HYPHENS
    for cell in units:
        sheet[cell] = '{{UNIT}}'
    for cell in tables:
        sheet[cell] = '{{MH}}'
    for cell in pictures:
        image = XlImage(image_placeholder())
        image.width, image.height = 320, 240
        sheet.add_image(image, cell)
    mark = XlImage(logo())
    mark.width, mark.height = 120, 45
    sheet.add_image(mark, 'K1')
    a4_sheet(sheet)
    path = os.path.join(OUT, name)
    book.save(path)
    mark_pictures(path, len(pictures))


def document(name, sections):
    doc = docx.Document()
    a4_document(doc)
    doc.add_heading('Measurement Report', level=1)
    doc.add_paragraph('Sample:')
    doc.add_paragraph('Operator:')
    doc.add_paragraph('Date: ' + DATE_TEXT)
    for _ in range(sections):
        shape = doc.add_picture(image_placeholder(), width=Cm(12))
        shape._inline.docPr.set('descr', '{{IP}}')
        shape._inline.docPr.set('title', '{{IP}}')
    for _ in range(sections):
        doc.add_paragraph('{{UNIT}}')
        table = doc.add_table(rows=1, cols=1)
        table.style = 'Table Grid'
        table.cell(0, 0).text = '{{MH}}'
    doc.add_picture(logo(), width=Cm(3))
    doc.add_paragraph('Notes:')
    doc.save(os.path.join(OUT, name))


def batch_layout():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet['A1'] = '#image_800x600'
    keys = ['#Nnumber', '#Name', '#Length', '#Distance', '#Perimeter', '#Area', '#Angle', '#Radian', '#Width',
            '#Height', '#Radius', '#Diameter', '#Position', '#Count', '#Eccentricity']
    for column, key in enumerate(keys, start=1):
        sheet.cell(row=36, column=column, value=key)
    a4_sheet(sheet)
    book.save(os.path.join(OUT, 'report_template1.xlsx'))


os.makedirs(OUT, exist_ok=True)
document('templates_1.docx', 1)
document('templates_2.docx', 2)
workbook('templates_1.xlsx', ['C31'], ['C34'], ['B7'])
workbook('templates_2.xlsx', ['C17', 'I17'], ['C20', 'I20'], ['B7', 'H7'])
workbook('templates_4.xlsx', ['C17', 'I17', 'C34', 'I34'], ['C20', 'I20', 'C37', 'I37'], ['B7', 'H7', 'B24', 'H24'])
batch_layout()
