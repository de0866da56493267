#pragma once
// Documents to put out, and the outside readers of what comes out: poppler's tools read our PDF files.
#include "common/DokumentTestPomoc.h"
#include "common/UruchomProgram.h"
#include "print/MalowanieStron.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>

namespace pomoc {

/// Header lines and a body of `linii` numbered lines after the Polish sentence, built as a builder does.
inline void ZbudujDokument(TFormCreateWydruk& forma, int linii, bool zNaglowkiem = true)
{
    forma.WyczyscDokument();
    forma.ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy Naglowek\r\nul. Długa 1, Kraków"); };
    forma.DodajNaglowek(!zNaglowkiem, QString(), QString(), true);
    TFormCreateWydruk::DodajTekst(&forma.RichViewEdit1, QStringLiteral("Zażółć gęślą jaźń"), 14, 0);
    for (int i = 1; i <= linii; ++i)
        TFormCreateWydruk::DodajTekst(&forma.RichViewEdit1, QStringLiteral("Wiersz treści numer %1").arg(i), 0, 0);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

/// The pages of the last pagination of `forma`'s document as the printer gets them, written by a PDF printer
/// into `cel`; `cel` again.
inline QString NaDrukarce(TFormCreateWydruk& forma, const QString& cel)
{
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setOutputFileName(cel);
    EXPECT_TRUE(mir::druk::DrukujStrony(drukarka, mir::druk::DokumentFormy(forma), forma.UkladWydruku, 1,
                                        forma.LiczbaStron));
    return cel;
}

/// The text of a PDF laid out as pages, one string per page.
inline QStringList StronyTekstu(const QString& pdf)
{
    const QString tekst = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QStringList strony = tekst.split(QLatin1Char('\f'));
    if (!strony.isEmpty() && strony.last().trimmed().isEmpty())
        strony.removeLast();
    return strony;
}

/// The text of an RTF file as unrtf reads it, through its HTML (its plain text cuts letters beyond Latin-1).
inline QString TekstZUnrtf(const QString& rtf)
{
    QTextDocument html;
    html.setHtml(QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("unrtf"), {QStringLiteral("--html"), rtf})));
    return html.toPlainText();
}

/// Page `strona` of a PDF rendered by pdftoppm at `dpi`; with `gornePiksele` only that many rows of its top.
inline QImage StronaJakoObraz(const QString& pdf, int strona, int dpi = 96, int gornePiksele = 0)
{
    QTemporaryDir dir;
    const QString prefiks = dir.path() + QStringLiteral("/s");
    const QString nr = QString::number(strona);
    QStringList argumenty{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), nr,
                          QStringLiteral("-l"), nr};
    if (gornePiksele > 0)
        argumenty << QStringLiteral("-x") << QStringLiteral("0") << QStringLiteral("-y") << QStringLiteral("0")
                  << QStringLiteral("-W") << QString::number(dpi * 12) << QStringLiteral("-H")
                  << QString::number(gornePiksele);
    argumenty << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf << prefiks;
    wspolne::UruchomProgram(QStringLiteral("pdftoppm"), argumenty);
    return QImage(prefiks + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

/// With MIR_NOWY_WZORZEC set, writes `strona` as the reference picture `wzorzec` and says so (the caller then
/// skips its comparison).
inline bool ZapiszWzorzecNaZyczenie(const QImage& strona, const QString& wzorzec)
{
    if (qEnvironmentVariableIsEmpty("MIR_NOWY_WZORZEC"))
        return false;
    QFile::remove(wzorzec);
    EXPECT_TRUE(strona.save(wzorzec)) << wzorzec.toStdString();
    return true;
}

/// How many pixels of `strona` differ from the reference picture `wzorzec` by ImageMagick's `compare`, colours
/// within `fuzz` percent counting as equal; -1, with a test failure, when they could not be compared.
inline double RozneOdWzorca(const QImage& strona, const QString& wzorzec, int fuzz)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("strona.png"));
    if (!QFile::exists(wzorzec) || !strona.save(png)) {
        ADD_FAILURE() << "no reference picture or page: " << wzorzec.toStdString();
        return -1;
    }
    wspolne::OpcjeProgramu o;
    o.polaczoneKanaly = true;  // the figure goes to standard error
    const wspolne::WynikProgramu w = wspolne::Uruchom(
        QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"),
                                    QString::number(fuzz) + QLatin1Char('%'), png, wzorzec, QStringLiteral("null:")},
        o);
    bool ok = false;
    const double rozne = QString::fromUtf8(w.wyjscie).trimmed().split(QLatin1Char(' ')).value(0).toDouble(&ok);
    if (!w.zakonczony || !ok) {
        ADD_FAILURE() << "compare: " << w.wyjscie.toStdString();
        return -1;
    }
    return rozne;
}

struct Slowo {
    QString tekst;
    double x = 0, y = 0;  // top-left corner in points
    int strona = 0;
    double prawa = 0;  // the right edge in points
};

// The words of a PDF with their boxes, as `pdftotext -bbox` gives them.
inline QList<Slowo> SlowaPdf(const QString& pdf)
{
    const QString html = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QList<Slowo> slowa;
    int strona = 0;
    static const QRegularExpression wzor(QStringLiteral(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re"));
    for (auto it = wzor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++strona;
            continue;
        }
        QTextDocument d;
        d.setHtml(m.captured(4));
        slowa.append({d.toPlainText(), m.captured(1).toDouble(), m.captured(2).toDouble(), strona, m.captured(3).toDouble()});
    }
    return slowa;
}

inline const Slowo* Znajdz(const QList<Slowo>& slowa, const QString& tekst, int strona = 1)
{
    for (const Slowo& s : slowa)
        if (s.tekst == tekst && s.strona == strona)
            return &s;
    return nullptr;
}

inline bool Jest(const QList<Slowo>& slowa, const QString& tekst)
{
    for (const Slowo& s : slowa)
        if (s.tekst == tekst)
            return true;
    return false;
}

/// A JPEG of one colour.
inline void ZapiszObrazKoloru(const QString& plik, QColor kolor, QSize rozmiar = QSize(200, 283))
{
    QImage obraz(rozmiar, QImage::Format_RGB32);
    obraz.fill(kolor);
    ASSERT_TRUE(obraz.save(plik, "JPEG", 95)) << plik.toStdString();
}

inline bool BliskiKolor(QRgb a, QColor b, int tolerancja = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerancja && std::abs(qGreen(a) - b.green()) <= tolerancja
           && std::abs(qBlue(a) - b.blue()) <= tolerancja;
}

}  // namespace pomoc
