#!/usr/bin/env python3
"""Writes the example catalogue: katalogus.docx (one table per book) and the cover pictures
in borítók/, named the way people name their files. Needs ImageMagick's `convert`.

Run from anywhere; the results are committed, so this is only needed to change them."""

import os
import subprocess
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

# author, title, publisher, edition, description paragraphs, ISBN, cover file name, colour
BOOKS = [
    ("Szabó Magda", "Az ajtó", "Európa Könyvkiadó", "12. kiadás",
     ["Egy írónő és házvezetőnője, Emerenc húsz évének története: bizalomról, büszkeségről "
      "és egy ajtóról, amelyet senki sem nyithat ki."],
     "9789630797306", "Az ajtó - Szabó Magda.jpg", "#8b2e2e"),
    ("Gárdonyi Géza", "Egri csillagok", "Móra Könyvkiadó", "2019",
     ["Bornemissza Gergely és Cecey Éva regénye, Eger 1552-es ostromával.",
      "Kötelező olvasmány, ifjúsági kiadás."],
     "9789634152156", "Egri csillagok.jpg", "#1f4e79"),
    ("Molnár Ferenc", "A Pál utcai fiúk", "Móra Könyvkiadó", "",
     ["A grund védelme, Nemecsek Ernő és a vörösingesek: „A grund a miénk!”"],
     "9789634157298", "A Pál utcai fiúk (borító).png", "#2e7d32"),
    ("Szabó Magda", "Abigél", "Európa Könyvkiadó", "8. kiadás",
     ["Vitay Georgina a debreceni Matula leányiskolában, a háború idején."],
     "9789630793483", "Abigél.jpeg", "#6a1b9a"),
    ("Fekete István", "Tüskevár", "Móra Könyvkiadó", "",
     ["Tutajos és Bütyök nyara a Kis-Balaton nádasai között, Matula bácsi tanyáján."],
     "9789634150152", "Tüskevár 1957.jpg", "#5d4037"),
    ("Móricz Zsigmond", "Légy jó mindhalálig", "Szépirodalmi Könyvkiadó", "",
     ["Nyilas Misi, a debreceni kollégium diákja, és a becsület ára."],
     "9789631527629", "Légy jó mindhalálig.png", "#00695c"),
    ("Jókai Mór", "Az aranyember", "Helikon Kiadó", "",
     ["Tímár Mihály, a Szent Borbála kormányosa, két világ és két asszony között."],
     "9789632279152", "Az arany ember.jpg", "#c28f00"),
    ("Madách Imre", "Az ember tragédiája", "Osiris Kiadó", "",
     ["Drámai költemény tizenöt színben Ádámról, Éváról és Luciferről."],
     "9789633895184", "Az ember tragédiája.jpg", "#37474f"),
    ("Jókai Mór", "A kőszívű ember fiai", "Helikon Kiadó", "",
     ["Baradlay Ödön, Richárd és Jenő sorsa 1848-ban, anyjuk akarata szerint."],
     "9789632279633", "A kőszívű ember fiai.jpg", "#ad1457"),
    ("Kosztolányi Dezső", "Édes Anna", "Helikon Kiadó", "",
     ["Egy cselédlány és gazdái Budapesten, 1919 után."],
     "9789632276540", "Édes Anna.JPG", "#4e342e"),
    ("Kertész Imre", "Sorstalanság", "Magvető", "",
     ["Köves Gyuri útja Budapestről a táborokba és vissza."],
     "9789631427677", "Sorstalanság.jpg", "#212121"),
    ("Örkény István", "Egyperces novellák", "Palatinus Kiadó", "",
     ["Rövid írások a groteszk magyar valóságról; egyik sem tart tovább egy percnél."],
     "9789639720787", "Egyperces novellák – Örkény.jpg", "#0277bd"),
]

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
WIDTHS = [500, 2200, 2800, 2000, 1500]


def paragraph(text, bold=False):
    props = "<w:rPr><w:b/></w:rPr>" if bold else ""
    if not text:
        return "<w:p/>"
    return (f'<w:p><w:r>{props}<w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p>')


def cell(width, paragraphs, bold=False):
    body = "".join(paragraph(p, bold) for p in paragraphs) or "<w:p/>"
    return f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/></w:tcPr>{body}</w:tc>'


def row(cells, bold=False):
    return "<w:tr>" + "".join(cell(w, c, bold) for w, c in zip(WIDTHS, cells)) + "</w:tr>"


def table(number, book):
    author, title, publisher, edition, description, isbn = book[:6]
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in WIDTHS)
    return ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>'
            '<w:tblBorders><w:top w:val="single" w:sz="4"/><w:left w:val="single" w:sz="4"/>'
            '<w:bottom w:val="single" w:sz="4"/><w:right w:val="single" w:sz="4"/>'
            '<w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/>'
            f'</w:tblBorders></w:tblPr><w:tblGrid>{grid}</w:tblGrid>'
            + row([["#"], ["Szerző"], ["Cím"], ["Kiadó"], ["Kiadás"]], bold=True)
            + row([[f"{number}."], [author], [title], [publisher], [edition]])
            + row([[], description, [], [], [f"ISBN: {isbn}"]])
            + "</w:tbl>")


def document():
    body = paragraph("Pelkor könyvtár – új könyvek", bold=True)
    for number, book in enumerate(BOOKS, 1):
        body += table(number, book) + paragraph("")
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {W}><w:body>'
            f'{body}<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>')


CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" ContentType="application/'
    'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
    'relationships/officeDocument" Target="word/document.xml"/></Relationships>')


def write_docx(path):
    fixed_time = (2024, 1, 1, 0, 0, 0)  # the same bytes on every run
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", RELS),
                           ("word/document.xml", document())]:
            z.writestr(zipfile.ZipInfo(name, fixed_time), text.encode("utf-8"),
                       zipfile.ZIP_DEFLATED)


def write_cover(path, title, author, colour):
    subprocess.run(["convert", "-size", "120x180", f"xc:{colour}", "-font", "DejaVu-Sans",
                    "-fill", "white", "-gravity", "center", "-pointsize", "12",
                    "-annotate", "+0-20", title, "-pointsize", "10", "-annotate", "+0+30",
                    author, "-strip", "-depth", "8", "-quality", "85", path], check=True)


def main():
    write_docx(os.path.join(HERE, "katalogus.docx"))
    covers = os.path.join(HERE, "borítók")
    os.makedirs(covers, exist_ok=True)
    for author, title, _, _, _, _, file_name, colour in BOOKS:
        write_cover(os.path.join(covers, file_name), title, author, colour)
    # What a Windows folder of pictures often holds besides them.
    with open(os.path.join(covers, "Thumbs.db"), "wb") as f:
        f.write(b"\0" * 64)


if __name__ == "__main__":
    main()
