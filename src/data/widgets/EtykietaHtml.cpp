/*
 * Converts the label markup to Qt rich text in two passes and prepares outside text for display.
 * The tokenizer splits the input into tags and pieces of text that are already escaped; the
 * converter then writes them out line by line. The converter keeps a stack of open inline tags
 * with their opening markup, so that it can close them before a table cell or paragraph boundary
 * and open them again behind it, which keeps the output properly nested. Data values are escaped
 * before they enter the markup, and the tokenizer passes their entities through unchanged.
 */
#include "data/widgets/EtykietaHtml.h"

#include "data/util/Kolory.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>

#include <vector>

namespace {

struct Znacznik {
    QString nazwa;              // upper case, without '/'
    bool zamykajacy = false;
    QList<QPair<QString, QString>> atrybuty;  // names in lower case, values with entities decoded

    // The first attribute of a name wins when it is repeated. The comparison is case-sensitive, so
    // n must be given in lower case, as the names are stored. A missing attribute gives a null
    // string, which callers treat like an empty one.
    QString Atrybut(const char* n) const
    {
        for (const auto& a : atrybuty)
            if (a.first == QLatin1String(n))
                return a.second;
        return {};
    }
    bool MaAtrybut(const char* n) const
    {
        for (const auto& a : atrybuty)
            if (a.first == QLatin1String(n))
                return true;
        return false;
    }
};

// Either a tag or a piece of text: only the member that jestZnacznikiem selects is filled.
struct Token {
    bool jestZnacznikiem = false;
    QString tekst;  // text already in Qt rich text form (escaped)
    Znacznik znacznik;
};

QString DekodujEncje(const QString& s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString w = s;
    w.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    w.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    w.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    w.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand comes last, so that each entity is decoded once: "&amp;lt;" becomes "&lt;" and
    // not "<". Entities other than these five stay as written.
    w.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return w;
}

// Checks only the form of an entity, not whether its name is known. dl is set only on success and
// counts both the ampersand and the semicolon: "&#39;" gives 5.
bool JestEncja(const QString& s, int i, int& dl)
{
    // &name; &#123; &#x1F;
    int j = i + 1;
    const int n = s.size();
    if (j < n && s[j] == QLatin1Char('#')) {
        ++j;
        const bool hex = j < n && (s[j] == QLatin1Char('x') || s[j] == QLatin1Char('X'));
        if (hex)
            ++j;
        const int start = j;
        while (j < n && (hex ? isxdigit(s[j].unicode()) && s[j].unicode() < 128 : s[j].isDigit()))
            ++j;
        // At least one digit and the closing semicolon are required, otherwise the caller escapes
        // the ampersand and shows it as typed.
        if (j == start || j >= n || s[j] != QLatin1Char(';'))
            return false;
    } else {
        const int start = j;
        while (j < n && s[j].unicode() < 128 && s[j].isLetterOrNumber())
            ++j;
        if (j == start || j >= n || s[j] != QLatin1Char(';'))
            return false;
    }
    dl = j - i + 1;
    return true;
}

// Reads a tag starting at s[i] == '<'. Returns false when it is not a tag (no closing '>' or no name).
bool CzytajZnacznik(const QString& s, int i, Znacznik& z, int& koniec)
{
    // On success koniec is the index just past the '>'. On failure z may be partly filled, so the
    // caller must throw it away.
    const int n = s.size();
    int j = i + 1;
    if (j < n && s[j] == QLatin1Char('/')) {
        z.zamykajacy = true;
        ++j;
    }
    const int startNazwy = j;
    while (j < n && s[j].unicode() < 128 && s[j].isLetterOrNumber())
        ++j;
    // The name has to start with a letter right after the bracket or slash, so "a < b" and "<3"
    // remain text.
    if (j == startNazwy || !s[startNazwy].isLetter())
        return false;
    z.nazwa = s.mid(startNazwy, j - startNazwy).toUpper();
    for (;;) {
        while (j < n && s[j].isSpace())
            ++j;
        if (j >= n)
            return false;
        if (s[j] == QLatin1Char('>')) {
            koniec = j + 1;
            return true;
        }
        // A slash between attributes is skipped and does not mark the tag as closing.
        if (s[j] == QLatin1Char('/')) {  // <BR/>
            ++j;
            continue;
        }
        const int startAtr = j;
        while (j < n && !s[j].isSpace() && s[j] != QLatin1Char('=') && s[j] != QLatin1Char('>'))
            ++j;
        const QString nazwa = s.mid(startAtr, j - startAtr).toLower();
        while (j < n && s[j].isSpace())
            ++j;
        QString wartosc;
        if (j < n && s[j] == QLatin1Char('=')) {
            ++j;
            while (j < n && s[j].isSpace())
                ++j;
            if (j < n && (s[j] == QLatin1Char('"') || s[j] == QLatin1Char('\''))) {
                const QChar q = s[j];
                // A quoted value may hold spaces and '>'. Without its closing quote the whole tag
                // is refused and its '<' is shown as text.
                const int k = s.indexOf(q, j + 1);
                if (k < 0)
                    return false;
                wartosc = s.mid(j + 1, k - j - 1);
                j = k + 1;
            } else {
                const int startW = j;
                // An unquoted value ends only at a space or '>', so a slash belongs to it:
                // href=a/b is read whole.
                while (j < n && !s[j].isSpace() && s[j] != QLatin1Char('>'))
                    ++j;
                wartosc = s.mid(startW, j - startW);
            }
        }
        // An equals sign with no name before it still has its value read, which moves the loop
        // forward, but nothing is stored.
        if (!nazwa.isEmpty())
            z.atrybuty.append({nazwa, DekodujEncje(wartosc)});
    }
}

// Text gathers in tekst until a real tag ends it, so neighbouring characters, entities and refused
// brackets form one token.
std::vector<Token> Tokenizuj(const QString& s)
{
    std::vector<Token> tokeny;
    QString tekst;
    bool poSpacji = true;  // runs of spaces and leading spaces are kept as non-breaking spaces
    auto zamknijTekst = [&] {
        if (!tekst.isEmpty()) {
            Token t;
            t.tekst = tekst;
            tokeny.push_back(std::move(t));
            tekst.clear();
        }
    };
    const int n = s.size();
    for (int i = 0; i < n;) {
        const QChar c = s[i];
        if (c == QLatin1Char('<')) {
            Znacznik z;
            int koniec = 0;
            if (CzytajZnacznik(s, i, z, koniec)) {
                zamknijTekst();
                Token t;
                t.jestZnacznikiem = true;
                t.znacznik = std::move(z);
                // These tags start a new line or cell, where rich text would swallow an ordinary
                // space; the next one therefore counts as leading and becomes non-breaking.
                if (t.znacznik.nazwa == QLatin1String("BR") || t.znacznik.nazwa == QLatin1String("P")
                    || t.znacznik.nazwa == QLatin1String("IND") || t.znacznik.nazwa == QLatin1String("HR")
                    || t.znacznik.nazwa == QLatin1String("LI"))
                    poSpacji = true;
                tokeny.push_back(std::move(t));
                i = koniec;
                continue;
            }
            // Only the bracket itself is consumed. Scanning goes on with the next character, so a
            // real tag further on is still found.
            tekst += QLatin1String("&lt;");
            poSpacji = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('&')) {
            int dl = 0;
            if (JestEncja(s, i, dl)) {
                // A well-formed entity is copied untouched; escaping its ampersand again would
                // show the entity's code in place of its character.
                tekst += s.mid(i, dl);
                i += dl;
            } else {
                tekst += QLatin1String("&amp;");
                ++i;
            }
            poSpacji = false;
            continue;
        }
        if (c == QLatin1Char('>')) {
            tekst += QLatin1String("&gt;");
        } else if (c == QLatin1Char(' ')) {
            // The first space after a character stays ordinary, so that the line can still wrap
            // there, and the following ones become non-breaking: "a  b" gives "a &nbsp;b".
            tekst += poSpacji ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            poSpacji = true;
            ++i;
            continue;
        } else {
            tekst += c;
        }
        poSpacji = false;
        ++i;
    }
    zamknijTekst();
    return tokeny;
}

QString Atr(const QString& v) { return v.toHtmlEscaped(); }

// Text that is no colour gives an empty string, which makes the caller leave that style out and
// keep the inherited colour.
QString KolorCss(const QString& tekst)
{
    TColor k = 0;
    if (!TekstNaKolor(tekst, k))
        return {};
    const QColor q = KolorQt(k);
    return q.isValid() ? q.name() : QString();
}

// Opening Qt markup of an inline tag; empty when the tag has no inline form.
QString OtwarcieInline(const Znacznik& z)
{
    const QString& n = z.nazwa;
    // These tags exist in Qt rich text under the same names. Their attributes are not copied.
    if (n == QLatin1String("B") || n == QLatin1String("I") || n == QLatin1String("U") || n == QLatin1String("S")
        || n == QLatin1String("SUP") || n == QLatin1String("SUB") || n == QLatin1String("BIG")
        || n == QLatin1String("SMALL"))
        return QLatin1Char('<') + n.toLower() + QLatin1Char('>');
    if (n == QLatin1String("STRIKE"))
        return QStringLiteral("<s>");
    if (n == QLatin1String("FONT")) {
        QString styl;
        bool ok = false;
        const int rozmiar = z.Atrybut("size").trimmed().toInt(&ok);
        // A size that is missing, zero, negative or not a number leaves the inherited size; "12"
        // gives font-size:12pt.
        if (ok && rozmiar > 0)
            styl += QStringLiteral("font-size:%1pt;").arg(rozmiar);
        const QString kolor = KolorCss(z.Atrybut("color"));
        if (!kolor.isEmpty())
            styl += QStringLiteral("color:%1;").arg(kolor);
        const QString tlo = KolorCss(z.Atrybut("bgcolor"));
        if (!tlo.isEmpty())
            styl += QStringLiteral("background-color:%1;").arg(tlo);
        const QString krojPisma = z.Atrybut("face").trimmed();
        // The name stands between apostrophes in the style, so one inside it would end the value
        // early and is taken out.
        if (!krojPisma.isEmpty())
            styl += QStringLiteral("font-family:'%1';").arg(QString(krojPisma).remove(QLatin1Char('\'')));
        // Written even when the style is empty, so that the matching end tag has a span to close.
        return QStringLiteral("<span style=\"%1\">").arg(Atr(styl));
    }
    if (n == QLatin1String("A"))
        return QStringLiteral("<a href=\"%1\">").arg(Atr(z.Atrybut("href")));
    return {};
}

// Must mirror OtwarcieInline: a tag opened there under another name needs its own case here. The
// name is expected in upper case.
QString ZamkniecieInline(const QString& nazwa)
{
    if (nazwa == QLatin1String("FONT"))
        return QStringLiteral("</span>");
    if (nazwa == QLatin1String("STRIKE"))
        return QStringLiteral("</s>");
    return QLatin1String("</") + nazwa.toLower() + QLatin1Char('>');
}

using Otwarty = std::pair<QString, QString>;  // tag name, its opening markup

// Serves one conversion: Wynik appends to wyjscie_ without clearing it, so each text needs a new
// object.
class Konwerter {
public:
    QString Wynik(const QString& znaczniki)
    {
        tokeny_ = Tokenizuj(znaczniki);
        // A line that holds <IND x> becomes a one-row table whose cells start at the given positions.
        size_t i = 0;
        while (i < tokeny_.size()) {
            size_t koniecLinii = i;
            bool maWciecie = false;
            // The line runs from i up to, but not including, the token that ends it. The whole
            // line is examined before anything is written, because a table has to open ahead of
            // the line's first text.
            while (koniecLinii < tokeny_.size() && !JestKoncemLinii(tokeny_[koniecLinii])) {
                if (JestOtwarciem(tokeny_[koniecLinii], "IND"))
                    maWciecie = true;
                ++koniecLinii;
            }
            if (maWciecie) {
                LiniaZWcieciami(i, koniecLinii);
                // The table ends the line itself; a <BR> right after it would add an empty one.
                if (koniecLinii < tokeny_.size() && JestOtwarciem(tokeny_[koniecLinii], "BR"))
                    ++koniecLinii;
                i = koniecLinii;
            } else {
                for (; i < koniecLinii; ++i)
                    Wypisz(tokeny_[i]);
                // The token that ends the line is written here, which also moves i forward when
                // the line is empty.
                if (i < tokeny_.size())
                    Wypisz(tokeny_[i++]);
            }
        }
        // Tags the markup never closed are closed first, since they were opened inside the
        // paragraph that ends next.
        ZamknijOtwarte();
        if (akapitOtwarty_)
            wyjscie_ += QStringLiteral("</p>");
        return wyjscie_;
    }

private:
    static bool JestZnacznikiem(const Token& t, const char* nazwa)
    {
        return t.jestZnacznikiem && t.znacznik.nazwa == QLatin1String(nazwa);
    }
    static bool JestOtwarciem(const Token& t, const char* nazwa)
    {
        return JestZnacznikiem(t, nazwa) && !t.znacznik.zamykajacy;
    }
    static bool JestKoncemLinii(const Token& t)
    {
        // End tags count too, so a table never stretches across the end of a paragraph, list or
        // list item.
        return JestZnacznikiem(t, "BR") || JestZnacznikiem(t, "P") || JestZnacznikiem(t, "HR")
            || JestZnacznikiem(t, "LI") || JestZnacznikiem(t, "UL") || JestZnacznikiem(t, "OL");
    }

    // Closes every open inline tag, innermost first, and returns them for OtworzPonownie.
    std::vector<Otwarty> ZamknijOtwarte()
    {
        // The copy keeps the outermost tag first, the order in which OtworzPonownie must write
        // them.
        std::vector<Otwarty> kopia = otwarte_;
        for (auto it = otwarte_.rbegin(); it != otwarte_.rend(); ++it)
            wyjscie_ += ZamkniecieInline(it->first);
        otwarte_.clear();
        return kopia;
    }

    void OtworzPonownie(const std::vector<Otwarty>& tagi)
    {
        for (const Otwarty& o : tagi) {
            // The stored markup is written again, so a FONT keeps its size and colours in the next
            // block.
            wyjscie_ += o.second;
            otwarte_.push_back(o);
        }
    }

    void OtworzKomorke(int szerokosc)
    {
        // Zero marks the last cell, and a negative width comes from a position left of an earlier
        // one; both leave the width to the layout.
        if (szerokosc > 0)
            wyjscie_ += QStringLiteral("<td width=\"%1\">").arg(szerokosc);
        else
            wyjscie_ += QStringLiteral("<td>");
    }

    // Cells are separate blocks, so the inline tags open at the line's start close at each cell boundary
    // and open again in the next cell.
    void LiniaZWcieciami(size_t od, size_t doo)
    {
        // All positions are collected first, because a cell's width depends on the tag that ends
        // it, which comes after its text. A missing or unreadable x counts as 0.
        std::vector<int> pozycje;
        for (size_t k = od; k < doo; ++k)
            if (JestOtwarciem(tokeny_[k], "IND"))
                pozycje.push_back(tokeny_[k].znacznik.Atrybut("x").trimmed().toInt());
        int poprzednieX = 0;
        // The width is the distance from the furthest position so far. For x = 50 and then x = 120
        // the cells get 50, 70 and no width. Each call moves poprzednieX on, so it has to run once
        // per cell, from left to right.
        auto szerokoscDo = [&](size_t nr) {
            if (nr >= pozycje.size())
                return 0;  // the last cell takes the rest of the line
            const int w = pozycje[nr] - poprzednieX;
            poprzednieX = qMax(poprzednieX, pozycje[nr]);
            return w;
        };
        const std::vector<Otwarty> przed = ZamknijOtwarte();
        wyjscie_ += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
        size_t nr = 0;
        OtworzKomorke(szerokoscDo(nr));
        OtworzPonownie(przed);
        for (size_t k = od; k < doo; ++k) {
            const Token& t = tokeny_[k];
            if (JestZnacznikiem(t, "IND")) {
                // An end tag has no meaning for a position and must not start another cell.
                if (t.znacznik.zamykajacy)
                    continue;
                const std::vector<Otwarty> tagi = ZamknijOtwarte();
                wyjscie_ += QStringLiteral("</td>");
                OtworzKomorke(szerokoscDo(++nr));
                OtworzPonownie(tagi);
                continue;
            }
            Wypisz(t);
        }
        // Taken again at the end of the line, as tags may have opened or closed within it; what is
        // still open carries on after the table.
        const std::vector<Otwarty> po = ZamknijOtwarte();
        wyjscie_ += QStringLiteral("</td></tr></table>");
        OtworzPonownie(po);
    }

    void ZamknijAkapit()
    {
        // The inline tags close before the paragraph does and open again after it, so the text
        // that follows keeps its formatting.
        const std::vector<Otwarty> tagi = ZamknijOtwarte();
        wyjscie_ += QStringLiteral("</p>");
        akapitOtwarty_ = false;
        OtworzPonownie(tagi);
    }

    void Wypisz(const Token& t)
    {
        if (!t.jestZnacznikiem) {
            // The text was escaped by the tokenizer; escaping it here would do so twice.
            wyjscie_ += t.tekst;
            return;
        }
        const Znacznik& z = t.znacznik;
        const QString& n = z.nazwa;
        const bool lista = n == QLatin1String("UL") || n == QLatin1String("OL") || n == QLatin1String("LI");
        if (z.zamykajacy) {
            if (n == QLatin1String("P")) {
                // An end tag without an open paragraph is dropped.
                if (akapitOtwarty_)
                    ZamknijAkapit();
            } else if (lista) {
                wyjscie_ += QLatin1String("</") + n.toLower() + QLatin1Char('>');
            } else {
                // Closes the innermost open tag of this name; tags opened inside it stay open.
                for (size_t k = otwarte_.size(); k-- > 0;) {
                    if (otwarte_[k].first != n)
                        continue;
                    const std::vector<Otwarty> wewnatrz(otwarte_.begin() + long(k) + 1, otwarte_.end());
                    for (size_t m = otwarte_.size(); m-- > k;)
                        wyjscie_ += ZamkniecieInline(otwarte_[m].first);
                    otwarte_.resize(k);
                    OtworzPonownie(wewnatrz);
                    break;
                }
            }
            return;
        }
        if (n == QLatin1String("BR")) {
            wyjscie_ += QStringLiteral("<br>");
        } else if (n == QLatin1String("HR")) {
            wyjscie_ += QStringLiteral("<hr>");
        } else if (lista) {
            wyjscie_ += QLatin1Char('<') + n.toLower() + QLatin1Char('>');
        } else if (n == QLatin1String("P")) {
            // Paragraphs do not nest: a new one ends the one before it.
            if (akapitOtwarty_)
                ZamknijAkapit();
            // A paragraph is a block: the open inline tags close before it and open again inside it.
            const std::vector<Otwarty> tagi = ZamknijOtwarte();
            const QString wyrownanie = z.Atrybut("align").trimmed().toLower();
            QString align;
            // Only these four values reach the output; for others the attribute is left out and
            // the default alignment applies.
            if (wyrownanie == QLatin1String("left") || wyrownanie == QLatin1String("center")
                || wyrownanie == QLatin1String("right") || wyrownanie == QLatin1String("justify"))
                align = QStringLiteral(" align=\"%1\"").arg(wyrownanie);
            // Zero margins keep a paragraph from adding blank space above and below, so it takes
            // no more height than its lines.
            wyjscie_ += QStringLiteral("<p%1 style=\"margin-top:0px; margin-bottom:0px;\">").arg(align);
            akapitOtwarty_ = true;
            OtworzPonownie(tagi);
        } else {
            const QString otwarcie = OtwarcieInline(z);
            if (otwarcie.isEmpty())
                return;  // unknown tag: dropped, its text stays
            wyjscie_ += otwarcie;
            otwarte_.push_back({n, otwarcie});
        }
    }

    std::vector<Token> tokeny_;
    QString wyjscie_;
    std::vector<Otwarty> otwarte_;
    bool akapitOtwarty_ = false;
};

}  // namespace

QString EtykietaHtmlNaQt(const QString& znaczniki)
{
    Konwerter k;
    return k.Wynik(znaczniki);
}

QString TekstHtml(const QString& wartosc)
{
    QString w = wartosc.toHtmlEscaped();
    // Qt's escaping leaves the apostrophe alone, yet the markup accepts attribute values in single
    // quotes, which a raw one would end early.
    w.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return w;
}

QString TekstZwykly(const QString& tekst)
{
    // The widgets decide with this same test, so what passes it unchanged is drawn as plain text.
    if (!Qt::mightBeRichText(tekst))
        return tekst;
    QString t = tekst;
    // The conversion below breaks lines only at '\n', so other line ends are brought to that form,
    // the pair before the single character.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // This mode lets long lines wrap at ordinary spaces, where the function's default would make
    // them non-breaking.
    return Qt::convertFromPlainText(t, Qt::WhiteSpaceNormal);
}

void UstawEtykieteHtml(QLabel* etykieta, const QString& znaczniki)
{
    if (!etykieta)
        return;
    // Set explicitly, since the label's default format guesses from the text and could show the
    // entities of tagless markup as code.
    etykieta->setTextFormat(Qt::RichText);
    etykieta->setOpenExternalLinks(false);
    // Links answer to both mouse and keyboard, but the label's text cannot be selected.
    etykieta->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    etykieta->setText(EtykietaHtmlNaQt(znaczniki));
}
