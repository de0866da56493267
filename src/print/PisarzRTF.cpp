/*
 * Turns a QTextDocument into RTF bytes in one walk over its frame tree. Ordinary blocks become
 * paragraphs, text tables become rows of cells, and a block that stands for part of a report table
 * is expanded into that table's rows. The body is collected first and the header is put in front
 * of it afterwards, because colours get their numbers while the body is written and the colour
 * table has to precede it. Two flags pass from one element to the next: whether a table row came
 * last, and whether a page break is still owed.
 */
#include "print/PisarzRTF.h"

#include "data/util/Cp1250.h"
#include "data/util/ZapisPliku.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QBuffer>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include <algorithm>
#include <vector>

namespace mir::druk {

namespace {

// The layout's pixel is 1/96 inch: 15 twips.
int Twipy(double piksele) { return qRound(piksele * 15); }
// A4 comes out as 11906 by 16838 twips: 210 * 1440 / 25.4 = 11905.5 and 297 * 1440 / 25.4 =
// 16837.8, both rounded.
int TwipyZMm(double mm) { return qRound(mm * 1440 / 25.4); }

QByteArray Liczba(qint64 n) { return QByteArray::number(n); }

// One object writes one document: the body, the colour list and the flags only build up and are
// not reset, so Pisz is meant to be called once. The document is held by reference and must
// outlive the object.
class Pisarz {
public:
    Pisarz(const QTextDocument& d, double szerokoscTekstu) : d_(d), szerokoscTekstu_(szerokoscTekstu) {}

    QByteArray Pisz(const UstawieniaStrony* strona)
    {
        PiszRamke(d_.rootFrame());
        if (ostatniaTabela_)
            cialo_ += "\\pard\\plain\\par\r\n";  // a word processor wants a paragraph after the last row

        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\\deflang1045\r\n"
                         "{\\fonttbl{\\f0\\fswiss\\fcharset238 Tahoma;}{\\f1\\fswiss\\fcharset238 Arial;}"
                         "{\\f2\\fmodern\\fcharset238 Courier New;}}\r\n{\\colortbl;";
        // The lone ';' after \colortbl is entry 0, the automatic colour, so the first stored
        // colour is entry 1, as Kolor counts. A colour asked for after this loop would have a
        // number but no entry.
        for (QRgb k : kolory_)
            rtf += "\\red" + Liczba(qRed(k)) + "\\green" + Liczba(qGreen(k)) + "\\blue" + Liczba(qBlue(k)) + ';';
        rtf += "}\r\n";
        const UstawieniaStrony s = strona ? *strona : UstawieniaStrony();
        const int a4w = TwipyZMm(210), a4h = TwipyZMm(297);
        // Landscape swaps the sides as well as setting \landscape below: \paperw16838\paperh11906
        // instead of \paperw11906\paperh16838.
        rtf += "\\paperw" + Liczba(s.Pozioma ? a4h : a4w) + "\\paperh" + Liczba(s.Pozioma ? a4w : a4h);
        rtf += "\\margl" + Liczba(TwipyZMm(s.Lewy)) + "\\margr" + Liczba(TwipyZMm(s.Prawy)) + "\\margt"
               + Liczba(TwipyZMm(s.Gorny)) + "\\margb" + Liczba(TwipyZMm(s.Dolny));
        if (s.Pozioma)
            rtf += "\\landscape";
        rtf += "\r\n";
        rtf += cialo_;
        rtf += "}\r\n";
        return rtf;
    }

private:
    // The colour's number in the header's table, added on first use. With an empty list red gives
    // 1, then blue 2, then red again 1. Transparency is not counted, so a half-transparent red
    // shares the entry of a solid one.
    int Kolor(const QColor& kolor)
    {
        const QRgb rgb = kolor.rgb() | 0xff000000;
        const int i = kolory_.indexOf(rgb);
        if (i >= 0)
            return i + 1;
        kolory_ << rgb;
        return int(kolory_.size());
    }

    // The face's number in the header's font table, judged by the first family only, or by the
    // document's default font when the format names none. The fixed-width test has to come first:
    // "DejaVu Sans Mono" contains "Sans" too and would otherwise give 1 instead of 2. A name that
    // matches nothing gives 0.
    int Kroj(const QTextCharFormat& f) const
    {
        const QStringList rodziny = f.fontFamilies().toStringList();
        const QString r = rodziny.isEmpty() ? d_.defaultFont().family() : rodziny.first();
        if (r.contains(QLatin1String("Courier"), Qt::CaseInsensitive) || r.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
            return 2;
        if (r.contains(QLatin1String("Arial"), Qt::CaseInsensitive) || r.contains(QLatin1String("Sans"), Qt::CaseInsensitive))
            return 1;
        return 0;
    }

    // Writes only what is switched on, never an off word such as \b0, so whatever is in force at
    // that point stays in force. The callers end a format with \plain or by closing the group. The
    // result has no trailing space; the caller adds the one that separates it from the text.
    QByteArray CechyZnakow(const QTextCharFormat& f)
    {
        QByteArray w = "\\f" + Liczba(Kroj(f));
        // The size is 0 when the format sets none in points; then the document's default is taken,
        // and 10 if that has no point size either.
        double punkty = f.fontPointSize();
        if (punkty <= 0)
            punkty = d_.defaultFont().pointSizeF() > 0 ? d_.defaultFont().pointSizeF() : 10;
        // \fs counts half points, so 9.5 pt is written as \fs19.
        w += "\\fs" + Liczba(qRound(punkty * 2));
        if (f.fontWeight() >= QFont::DemiBold)
            w += "\\b";
        if (f.fontItalic())
            w += "\\i";
        switch (f.underlineStyle()) {
        case QTextCharFormat::NoUnderline: break;
        case QTextCharFormat::DotLine: w += "\\uld"; break;
        case QTextCharFormat::DashUnderline: w += "\\uldash"; break;
        case QTextCharFormat::WaveUnderline: w += "\\ulwave"; break;
        // Styles with no case of their own, such as DashDotLine, come out as a plain single
        // underline.
        default: w += "\\ul"; break;
        }
        if (f.fontStrikeOut())
            w += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            w += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            w += "\\sub";
        // Black text gets no \cf and so keeps the automatic colour, without taking up an entry in
        // the table.
        if (f.foreground().style() != Qt::NoBrush && f.foreground().color() != Qt::black)
            w += "\\cf" + Liczba(Kolor(f.foreground().color()));
        if (f.background().style() != Qt::NoBrush)
            w += "\\chcbpat" + Liczba(Kolor(f.background().color()));
        return w;
    }

    // Text, escaped; every character beyond ASCII as \uN with its CP1250 byte for older readers.
    void Tekst(const QString& t)
    {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar z = t.at(i);
            const ushort u = z.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                // Unescaped, a backslash would start a control word and a brace would open or
                // close a group.
                cialo_ += '\\';
                cialo_ += char(u);
            } else if (u == '\t') {
                // The space ends the control word and is swallowed by the reader; without it
                // "\tab" before "le" would be read as the one word "\table".
                cialo_ += "\\tab ";
            } else if (u == '\n' || u == 0x2028 || u == 0x2029) {
                cialo_ += "\\line ";
            } else if (u == 0x00A0) {
                cialo_ += "\\~";
            } else if (u == 0x200B) {
                cialo_ += "\\zwbo ";
            } else if (u == 0x00AD) {
                cialo_ += "\\-";
            } else if (u >= 0x20 && u < 0x7F) {
                cialo_ += char(u);
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
                // Control characters are dropped, and U+FFFC only marks the place of an object in
                // the text; pictures are written by Obraz.
                continue;
            } else {
                cialo_ += "\\u" + Liczba(qint16(u));
                // Half of a surrogate pair has no CP1250 byte of its own, so it gets '?', as does
                // a character whose conversion comes back empty. Exactly one fallback must follow,
                // or a reader would skip the wrong amount of text.
                const QByteArray zastepczy = z.isSurrogate() ? QByteArray("?") : NaCp1250(QString(z));
                const unsigned char b = zastepczy.isEmpty() ? '?' : static_cast<unsigned char>(zastepczy.at(0));
                if (b < 0x80)
                    cialo_ += char(b);
                else
                    cialo_ += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            }
        }
    }

    // Writes nothing when the resource holds no image or the encoding fails. The caller opens and
    // closes the surrounding group, so the braces still match.
    void Obraz(const QTextImageFormat& f)
    {
        const QVariant zasob = d_.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage obraz = zasob.value<QImage>();
        if (obraz.isNull())
            return;
        // The format's size in layout pixels wins over the picture's own. A 300 px wide picture
        // set to width 100 gives \picw300 and \picwgoal1500, so it keeps all its pixels but prints
        // smaller.
        const double szer = f.width() > 0 ? f.width() : obraz.width();
        const double wys = f.height() > 0 ? f.height() : obraz.height();
        QByteArray dane;
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        // JPEG cannot hold transparency, so a picture with an alpha channel goes out as PNG; the
        // others are stored as JPEG at quality 90.
        const bool png = obraz.hasAlphaChannel();
        if (!obraz.save(&bufor, png ? "PNG" : "JPEG", png ? -1 : 90))
            return;
        cialo_ += png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
        cialo_ += "\\picw" + Liczba(obraz.width()) + "\\pich" + Liczba(obraz.height()) + "\\picwgoal" + Liczba(Twipy(szer))
                  + "\\pichgoal" + Liczba(Twipy(wys)) + "\r\n";
        const QByteArray hex = dane.toHex();
        // 128 digits make 64 bytes of the picture on each line; readers ignore the line breaks
        // inside the hex data.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            cialo_ += hex.mid(i, 128) + "\r\n";
        cialo_ += '}';
    }

    // Zero values are left out, so the caller must have written \pard just before, or the previous
    // paragraph's indents and spacing would carry over.
    QByteArray CechyAkapitu(const QTextBlockFormat& f)
    {
        QByteArray w;
        const Qt::Alignment a = f.alignment();
        if (a & Qt::AlignHCenter)
            w += "\\qc";
        else if (a & Qt::AlignRight)
            w += "\\qr";
        else if (a & Qt::AlignJustify)
            w += "\\qj";
        else
            w += "\\ql";
        double przed = f.topMargin(), po = f.bottomMargin();
        // Whole pixels in the style sheet: read as numbers of any kind.
        const double gorna = f.property(KrawedzGornaAkapitu).toDouble(), wokol = f.property(KrawedzWokolAkapitu).toDouble();
        const double odstep = f.property(OdstepKrawedziAkapitu).toDouble();
        // The style sheet counts a border and its gap into the spacing; RTF draws them outside it.
        if (gorna > 0 || wokol > 0) {
            // With a top margin of 12, a gap of 3 and a top border of 1, 8 px are left, written as
            // \sb120. The floor of 0 keeps a margin smaller than the border and gap from turning
            // negative.
            przed = std::max(0.0, przed - odstep - gorna - wokol);
            // Only the box has a lower edge; a top border alone leaves the bottom margin as it is.
            if (wokol > 0)
                po = std::max(0.0, po - odstep - wokol);
        }
        if (f.leftMargin() != 0)
            w += "\\li" + Liczba(Twipy(f.leftMargin()));
        if (f.rightMargin() != 0)
            w += "\\ri" + Liczba(Twipy(f.rightMargin()));
        if (f.textIndent() != 0)
            w += "\\fi" + Liczba(Twipy(f.textIndent()));
        if (przed != 0)
            w += "\\sb" + Liczba(Twipy(przed));
        if (po != 0)
            w += "\\sa" + Liczba(Twipy(po));
        if (gorna > 0)
            w += "\\brdrt\\brdrs\\brdrw" + Liczba(Twipy(gorna)) + "\\brsp" + Liczba(Twipy(odstep));
        if (wokol > 0)
            w += "\\box\\brdrs\\brdrw" + Liczba(Twipy(wokol)) + "\\brsp" + Liczba(Twipy(odstep));
        return w;
    }

    // The last paragraph of a cell is ended by \cell alone; a \par before it would leave an extra
    // empty paragraph in the cell.
    void Akapit(const QTextBlock& b, bool wKomorce, bool konczyKomorke)
    {
        const QTextBlockFormat f = b.blockFormat();
        cialo_ += "\\pard\\plain";
        if (wKomorce)
            cialo_ += "\\intbl";
        cialo_ += CechyAkapitu(f);
        if (!wKomorce && (zlamPrzed_ || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)))
            cialo_ += "\\pagebb";
        // A break after this paragraph is kept for the next paragraph or table, which writes it as
        // a break before itself. Plain assignment also drops the request just used. Inside a cell
        // the flag is always cleared.
        zlamPrzed_ = !wKomorce && (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
        // The paragraph's own character format sizes an empty line.
        cialo_ += CechyZnakow(b.charFormat()) + ' ';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat cf = fr.charFormat();
            // Each fragment has a group of its own, so its format ends at the closing brace and
            // does not run into the next one.
            cialo_ += '{' + CechyZnakow(cf) + ' ';
            if (cf.isImageFormat())
                Obraz(cf.toImageFormat());
            else
                Tekst(fr.text());
            cialo_ += '}';
        }
        cialo_ += konczyKomorke ? "\\cell\r\n" : "\\par\r\n";
        ostatniaTabela_ = false;
    }

    // Every block of a cell or frame in order; a table inside a cell gives its cells' paragraphs.
    static void ZbierzBloki(QTextFrame::iterator it, std::vector<QTextBlock>& bloki)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* ramka = it.currentFrame())
                ZbierzBloki(ramka->begin(), bloki);
            else if (it.currentBlock().isValid())
                bloki.push_back(it.currentBlock());
        }
    }

    // Writes the frame's children in document order. A child frame that is not a table is written
    // in place, as if its contents belonged to the parent; its own format is not read.
    void PiszRamke(QTextFrame* ramka)
    {
        for (auto it = ramka->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* dziecko = it.currentFrame()) {
                if (auto* tabela = qobject_cast<QTextTable*>(dziecko))
                    Tabela(tabela);
                else
                    PiszRamke(dziecko);
                continue;
            }
            const QTextBlock b = it.currentBlock();
            if (!b.isValid())
                continue;
            int wiersz = 0, ile = 0;
            // One block can stand for several rows: with wiersz 40 and ile 20, rows 40 to 59 are
            // written here. The block's own text is then skipped, since the rows replace it.
            if (const TabelaRaportu* t = TabelaBloku(b, &wiersz, &ile)) {
                for (int w = wiersz; w < wiersz + ile; ++w)
                    WierszRaportu(*t, w, b.blockFormat());
                continue;
            }
            // The empty block a document or table leaves for the next paragraph is no paragraph of its own.
            if (b.length() <= 1 && b.blockFormat().boolProperty(Zastepczy))
                continue;
            Akapit(b, false, false);
        }
    }

    // Column widths in layout pixels. Fixed and percentage columns are settled first and the rest
    // share what is left equally: in a table of 600 px with 100 px, 25 % and two free columns, the
    // widths are 100, 150, 175 and 175.
    std::vector<double> SzerokosciKolumn(QTextTable* t)
    {
        const QTextTableFormat tf = t->format();
        // A table with no width of its own takes the whole text width.
        double calosc = szerokoscTekstu_;
        if (tf.width().type() == QTextLength::FixedLength)
            calosc = tf.width().rawValue();
        else if (tf.width().type() == QTextLength::PercentageLength)
            calosc = tf.width().rawValue() * szerokoscTekstu_ / 100;
        const int n = t->columns();
        const QList<QTextLength> ograniczenia = tf.columnWidthConstraints();
        std::vector<double> szer(n, -1);
        double zajete = 0;
        int wolne = 0;
        for (int k = 0; k < n; ++k) {
            // When there are fewer constraints than columns, value(k) gives a default length,
            // which is neither fixed nor a percentage, so the column counts as free.
            const QTextLength l = ograniczenia.value(k);
            if (l.type() == QTextLength::FixedLength)
                szer[k] = l.rawValue();
            else if (l.type() == QTextLength::PercentageLength)
                szer[k] = l.rawValue() * calosc / 100;
            if (szer[k] >= 0)
                zajete += szer[k];
            else
                ++wolne;
        }
        // The division runs only for a free column, so wolne is at least 1 there. The minimum of 1
        // px keeps such a column from vanishing when the others already fill the table.
        for (double& s : szer)
            if (s < 0)
                s = std::max(1.0, (calosc - zajete) / wolne);
        return szer;
    }

    // One edge of a cell, or nothing when it is not drawn. strona runs 0 to 3 for top, bottom,
    // left and right, picks the property to look up, and must agree with the letter in slowo.
    QByteArray Krawedz(const char* slowo, const QTextTableCellFormat& f, const QTextTableFormat& tf, int strona)
    {
        static const QTextFormat::Property szerokosci[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                                                            QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder};
        double szerokosc;
        QTextFrameFormat::BorderStyle styl;
        QBrush pedzel;
        // The test is whether the cell sets the border at all, not whether it is above 0: a cell
        // border set to 0 hides the edge instead of falling back to the table's.
        if (f.hasProperty(szerokosci[strona])) {
            switch (strona) {
            case 0: szerokosc = f.topBorder(), styl = f.topBorderStyle(), pedzel = f.topBorderBrush(); break;
            case 1: szerokosc = f.bottomBorder(), styl = f.bottomBorderStyle(), pedzel = f.bottomBorderBrush(); break;
            case 2: szerokosc = f.leftBorder(), styl = f.leftBorderStyle(), pedzel = f.leftBorderBrush(); break;
            default: szerokosc = f.rightBorder(), styl = f.rightBorderStyle(), pedzel = f.rightBorderBrush(); break;
            }
        } else {
            szerokosc = tf.border(), styl = tf.borderStyle(), pedzel = tf.borderBrush();
        }
        if (szerokosc <= 0 || styl == QTextFrameFormat::BorderStyle_None)
            return QByteArray();  // hidden
        QByteArray w = QByteArray("\\clbrdr") + slowo;
        switch (styl) {
        case QTextFrameFormat::BorderStyle_Dotted: w += "\\brdrdot"; break;
        case QTextFrameFormat::BorderStyle_Dashed: w += "\\brdrdash"; break;
        case QTextFrameFormat::BorderStyle_Double: w += "\\brdrdb"; break;
        default: w += "\\brdrs"; break;
        }
        // Held between 1 and 75 twips: 1 px gives 15, 6 px would give 90 and is cut to 75, and a
        // hairline that rounds to 0 still gets 1.
        w += "\\brdrw" + Liczba(std::min(75, std::max(1, Twipy(szerokosc))));
        if (pedzel.style() != Qt::NoBrush && pedzel.color() != Qt::black)
            w += "\\brdrcf" + Liczba(Kolor(pedzel.color()));
        return w;
    }

    // A report table's row as the same table made of cells would be written.
    void WierszRaportu(const TabelaRaportu& t, int w, const QTextBlockFormat& bf)
    {
        // The break is put on a paragraph of its own, 1 pt high, ahead of the row. Only row 0
        // looks at it, so the blocks that hold later rows do not break the table again.
        if (w == 0 && ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || zlamPrzed_)) {
            cialo_ += "\\pard\\plain\\pagebb\\fs2\\par\r\n";
            zlamPrzed_ = false;
        }
        // The table's own padding of a pixel, as the tables made of cells have.
        cialo_ += "\\trowd\\trgaph" + Liczba(Twipy(1)) + "\\trleft0";
        if (bf.alignment() & Qt::AlignHCenter)
            cialo_ += "\\trqc";
        else if (bf.alignment() & Qt::AlignRight)
            cialo_ += "\\trqr";
        cialo_ += "\r\n";
        // Each cell read out of the table once: its borders go before the row's text, its paragraphs after.
        std::vector<TabelaRaportu::Komorka> komorki;
        for (int k = 0; k < t.columns(); ++k)
            komorki.push_back(t.KomorkaW(w, k));
        // \cellx is the cell's right edge measured from the table's left, not its width: columns
        // of 100 and 50 px give \cellx1500 and \cellx2250. Rounding the running sum keeps rounding
        // errors from adding up.
        double prawa = 0;
        for (int k = 0; k < t.columns(); ++k) {
            const TabelaRaportu::Komorka& c = komorki[size_t(k)];
            // A position with kolumn 0 is covered by a cell further left, whose span has already
            // added its width. The second loop skips the same positions, so that definitions and
            // contents stay in step.
            if (c.kolumn == 0)
                continue;
            for (int i = 0; i < c.kolumn && k + i < t.columns(); ++i)
                prawa += t.SzerokoscKolumny(k + i);
            cialo_ += "\\clvertalt";
            if (c.krawedz > 0)
                for (const char* strona : {"t", "b", "l", "r"}) {
                    cialo_ += QByteArray("\\clbrdr") + strona + "\\brdrs\\brdrw"
                              + Liczba(std::min(75, std::max(1, Twipy(c.krawedz))));
                    if (c.kolor.isValid() && c.kolor != Qt::black)
                        cialo_ += "\\brdrcf" + Liczba(Kolor(c.kolor));
                }
            cialo_ += "\\cellx" + Liczba(Twipy(prawa)) + "\r\n";
        }
        for (const TabelaRaportu::Komorka& c : komorki) {
            if (c.kolumn == 0)
                continue;
            for (qsizetype i = 0; i < c.akapity.size(); ++i) {
                const TabelaRaportu::Akapit& a = c.akapity[i];
                cialo_ += "\\pard\\plain\\intbl" + CechyAkapitu(StylAkapitu(a.p)) + CechyZnakow(StylTekstu(a.t)) + ' ';
                // Each run gives a length and a style, and od is where it starts: runs of 5 and 3
                // characters cut the text at 0 and 5.
                int od = 0;
                for (const auto& [dlugosc, styl] : a.style) {
                    cialo_ += '{' + CechyZnakow(StylTekstu(styl)) + ' ';
                    Tekst(a.tekst.mid(od, dlugosc));
                    cialo_ += '}';
                    od += dlugosc;
                }
                cialo_ += i + 1 == c.akapity.size() ? "\\cell\r\n" : "\\par\r\n";
            }
        }
        cialo_ += "\\row\r\n";
        ostatniaTabela_ = true;
    }

    // Each row is written in two passes: first the definitions, one \cellx for each cell, then the
    // contents, one \cell for each, in the same order. The counts must agree, so a cell spanning
    // columns appears once in both, as one wide cell.
    void Tabela(QTextTable* t)
    {
        const QTextTableFormat tf = t->format();
        const std::vector<double> szer = SzerokosciKolumn(t);
        if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore || zlamPrzed_) {
            cialo_ += "\\pard\\plain\\pagebb\\fs2\\par\r\n";
            zlamPrzed_ = false;
        }
        for (int w = 0; w < t->rows(); ++w) {
            cialo_ += "\\trowd\\trgaph" + Liczba(Twipy(tf.cellPadding())) + "\\trleft0";
            if (tf.alignment() & Qt::AlignHCenter)
                cialo_ += "\\trqc";
            else if (tf.alignment() & Qt::AlignRight)
                cialo_ += "\\trqr";
            if (tf.boolProperty(TrzymajTabeleRazem))
                cialo_ += "\\trkeep";
            cialo_ += "\r\n";
            double prawa = 0;
            std::vector<QTextTableCell> komorki;
            for (int k = 0; k < t->columns();) {
                const QTextTableCell c = t->cellAt(w, k);
                // At least 1, so that k moves on and the loop ends whatever span is reported.
                const int kolumn = std::max(1, c.columnSpan());
                for (int i = 0; i < kolumn && k + i < t->columns(); ++i)
                    prawa += szer[k + i];
                const QTextTableCellFormat f = c.format().toTableCellFormat();
                // cellAt gives the same cell for every position it covers, so its starting row
                // tells the parts apart: a cell from row 2 spanning 3 rows is \clvmgf in row 2 and
                // \clvmrg in rows 3 and 4.
                if (c.rowSpan() > 1)
                    cialo_ += c.row() == w ? "\\clvmgf" : "\\clvmrg";
                switch (f.verticalAlignment()) {
                case QTextCharFormat::AlignMiddle: cialo_ += "\\clvertalc"; break;
                case QTextCharFormat::AlignBottom: cialo_ += "\\clvertalb"; break;
                default: cialo_ += "\\clvertalt"; break;
                }
                cialo_ += Krawedz("t", f, tf, 0) + Krawedz("b", f, tf, 1) + Krawedz("l", f, tf, 2) + Krawedz("r", f, tf, 3);
                if (f.background().style() != Qt::NoBrush)
                    cialo_ += "\\clcbpat" + Liczba(Kolor(f.background().color()));
                cialo_ += "\\cellx" + Liczba(Twipy(prawa)) + "\r\n";
                komorki.push_back(c);
                k += kolumn;
            }
            for (const QTextTableCell& c : komorki) {
                if (c.row() != w) {  // the lower part of a cell merged downwards
                    cialo_ += "\\pard\\plain\\intbl\\cell\r\n";
                    continue;
                }
                std::vector<QTextBlock> bloki;
                ZbierzBloki(c.begin(), bloki);
                // A cell without blocks still needs its \cell, or the contents after it would move
                // one column to the left.
                if (bloki.empty())
                    cialo_ += "\\pard\\plain\\intbl\\cell\r\n";
                for (size_t i = 0; i < bloki.size(); ++i)
                    Akapit(bloki[i], true, i + 1 == bloki.size());
            }
            cialo_ += "\\row\r\n";
        }
        ostatniaTabela_ = true;
        // Set after the rows, because Akapit clears the flag for every paragraph inside a cell.
        zlamPrzed_ = tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    }

    const QTextDocument& d_;
    double szerokoscTekstu_;
    QByteArray cialo_;
    // A colour's position here, plus 1, is already written into the body, so entries may only be
    // appended, never moved or removed.
    QList<QRgb> kolory_;
    bool ostatniaTabela_ = false;
    bool zlamPrzed_ = false;
};

}  // namespace

QByteArray DokumentJakoRtf(const QTextDocument& dokument, const UstawieniaStrony* strona, double szerokoscTekstu)
{
    return Pisarz(dokument, szerokoscTekstu).Pisz(strona);
}

// The whole RTF is built in memory before the file writer is called.
bool ZapiszRtf(const QTextDocument& dokument, const UstawieniaStrony* strona, double szerokoscTekstu,
               const QString& plik, QString* blad)
{
    return ZapiszPlikCaly(plik, DokumentJakoRtf(dokument, strona, szerokoscTekstu), blad);
}

}  // namespace mir::druk
