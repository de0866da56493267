#pragma once
// Small text functions shared by the whole program: joining and sifting texts, money and rounded numbers,
// HTML-ready text, prescription texts, field splitting, clock texts, Polish count words, bounded integers
// and random digits. None of them raises.
#include <QtCore/QString>
#include <QtCore/QStringList>

/// `pierwszy` + `separator` + `drugi`, leaving out the separator (and the empty part) when either part is empty.
QString PolaczTeksty(const QString& pierwszy, const QString& separator, const QString& drugi);

/// Letters (tryb 1) or decimal digits (tryb 2) of the text in their order, blanks skipped; "" for another tryb.
QString WyluskajZnaki(const QString& tekst, int tryb);

/// `n` random decimal digits from the system's cryptographic generator (every digit 0..9 equally likely);
/// "" for n <= 0, and "" too should the generator fail, so a caller never gets a weak value.
QString LosoweCyfry(int n);

/// Money text: two decimals, ',' as decimal separator, ' ' between thousands and the Polish place of the
/// (empty) currency symbol after the amount and a blank: 1234.5 gives "1 234,50 ", -3 gives "-3,00 ".
QString KwotaWaluta(double kwota);

/// Text for an HTML page: '&', '<' and '>' escaped, then line breaks as "<BR>" (CR LF when the text has
/// any, otherwise LF) and every pair of blanks as "&nbsp;".
QString TekstNaHTML(const QString& tekst);

/// One line per blank-line-separated block of the four texts, its lines joined by ", "; payment lines
/// ("Odpłatność:...") and "/*" ... "*/" comment blocks left out. Every line ends with CR LF.
QString ScalTekstRecept(const QString& t1, const QString& t2, const QString& t3, const QString& t4);

/// Splits a line into fields at `separator`, double quotes enclosing a field and "" standing for one quote
/// (the rules of the data module's CSV line splitter). The text is trimmed first; an empty text gives one
/// empty field, a text ending with the separator an empty last field. `lista` is emptied first.
void PodzielTekst(const QString& tekst, QChar separator, QStringList& lista);
QStringList PodzielTekstNaListe(const QString& tekst, QChar separator);

/// "0" + tekst for a one-character text, else the text unchanged.
QString DwieCyfry(const QString& tekst);
/// "hh:mm" of a minute count (75 -> "01:15"); with `znaczniki` "<BIG>h</BIG> <SUP>mm</SUP>".
QString TekstGodziny(int minuty, bool znaczniki);

/// x rounded half away from zero to n decimals, with ' ' between thousands and exactly n decimals after ','
/// (1234.567, 2 -> "1 234,57").
QString ZaokraglijDoTekstu(double x, int n);

/// The Polish word for `liczba` units: jednostka "h", "d", "wk" or "mo" (exact), else "?". The count is read
/// as far as it is a number ("5x" is 5, "abc" is 0); negative counts count as 0.
QString JednostkaCzasuSlownie(const QString& liczba, const QString& jednostka);

/// The text as an integer: a blank text gives `domyslna` unbounded; a text that is not a whole number gives
/// `domyslna`; then the minimum and the maximum are applied when their flags are set.
int TekstNaLiczbe(const QString& tekst, int domyslna, bool uzyjMinimum, bool uzyjMaksimum, int minimum,
                  int maksimum);

namespace mir {

/// A whole decimal number the way the old integer conversion read it: leading blanks, an optional sign,
/// digits, nothing after them, within 32 bits. False (and `wynik` untouched) otherwise.
bool CzytajLiczbe(const QString& tekst, int& wynik);
/// The number read as far as the text allows (leading blanks, sign, digits); 0 when no digit comes first.
/// Values past 32 bits saturate.
qint64 CzytajPoczatekLiczby(const QString& tekst);
/// The text without leading and trailing blanks and control characters.
QString PrzytnijOdstepy(const QString& tekst);
/// The text with only the letters A to Z lowered; every other character (Polish capitals too) kept.
QString MaleLiteryASCII(const QString& tekst);

/// The text as one line: every control character (CR, LF, tab, NUL ...) and the Unicode line and
/// paragraph separators become a blank, and so does every character of `zakazane`. For a value written
/// into a line-based file another program reads (where a line break would start a key of its own) and for
/// names taken in from files and peers before they are stored.
QString JednaLinia(const QString& tekst, QStringView zakazane = {});

/// A text cell for a CSV file a spreadsheet opens: one that starts with '=', '+', '-', '@', a tab or a
/// carriage return gets a leading apostrophe, so that the spreadsheet keeps it as text and never takes it
/// for a formula; a lone "-" stays as it is. Every CSV writer passes its text cells through here; numbers and dates the program wrote
/// itself do not need it. A writer that quotes only some cells quotes a cell this changed.
QString KomorkaCSV(const QString& tekst);

/// How much of a text from outside (an error page, a fault text, a server's answer) a message shows.
constexpr int kMaksZnakowWKomunikacie = 4096;
/// The text from outside as a message shows it: at most its first `maks` characters, cut at a whole
/// character and followed by "…" with the full length when longer, so that a box never lays out megabytes.
/// The bytes are read as UTF-8 (invalid sequences become U+FFFD); only the start is decoded.
QString TekstDoKomunikatu(const QString& tekst, int maks = kMaksZnakowWKomunikacie);
QString TekstDoKomunikatu(const QByteArray& tresc, int maks = kMaksZnakowWKomunikacie);

}  // namespace mir

/// Money text of a price in złoty and grosze: whole hundreds of grosze carried into the złoty, then
/// złoty + "," + two digits of grosze (3 and 250 give "5,50", 0 and 0 give "0,00"). For non-negative inputs.
QString FormatujKwote(int zlote, int grosze);
