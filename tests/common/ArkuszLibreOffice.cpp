/*
 * Runs LibreOffice on a CSV file in a temporary folder, then streams through the flat sheet it
 * produces and collects the cells row by row. A cell is gathered between its start and end tags,
 * with TekstAkapitu consuming each paragraph, and is added to the last row when it closes. The
 * profile and the converted sheet share the folder, which goes away on return.
 */
#include "common/ArkuszLibreOffice.h"

#include "common/UruchomProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

namespace wspolne {

namespace {

/// The text of a text:p, with the tabs, runs of blanks and line breaks that ODF keeps as elements.
QString TekstAkapitu(QXmlStreamReader& r)
{
    // Expects the reader on the start tag of text:p and leaves it on the matching end tag. The
    // depth starts at 1 for that tag, so text inside nested spans is kept too. A parse error also
    // ends the loop, through atEnd().
    QString t;
    int glebokosc = 1;
    while (glebokosc > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isCharacters()) {
            t += r.text();
        } else if (r.isStartElement()) {
            // Tabs, breaks and blanks have end tags of their own, so they count towards the depth
            // as well. A text:s without text:c converts to 0, which qMax raises to one blank.
            ++glebokosc;
            if (r.qualifiedName() == QLatin1String("text:tab"))
                t += QLatin1Char('\t');
            else if (r.qualifiedName() == QLatin1String("text:line-break"))
                t += QLatin1Char('\n');
            else if (r.qualifiedName() == QLatin1String("text:s"))
                t += QString(qMax(1, r.attributes().value(QStringLiteral("text:c")).toInt()), QLatin1Char(' '));
        } else if (r.isEndElement()) {
            --glebokosc;
        }
    }
    return t;
}

}  // namespace

// For a semicolon and UTF-8 the filter options come out as 59,34,76,1, the separator being passed
// as its character code.
QList<QList<KomorkaArkusza>> ArkuszZCSV(const QString& plik, QChar separator, bool utf8)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    // Calc's CSV options: separator, text delimiter, character set (76 UTF-8, 33 Windows-1250), first line.
    const QString filtr = QStringLiteral("--infilter=Text - txt - csv (StarCalc):%1,34,%2,1")
                              .arg(int(separator.unicode()))
                              .arg(utf8 ? 76 : 33);
    OpcjeProgramu opcje;
    opcje.limitMs = 600000;  // LibreOffice starts slowly on a busy machine
    // A profile of its own keeps the run apart from a LibreOffice already open under the user's
    // profile.
    const WynikProgramu w = Uruchom(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profil")),
         QStringLiteral("--headless"), filtr, QStringLiteral("--convert-to"), QStringLiteral("fods"),
         QStringLiteral("--outdir"), folder.path(), plik},
        opcje);
    EXPECT_TRUE(w.zakonczony && w.kod == 0) << w.bledy.constData();
    // completeBaseName drops only the last suffix: "a.b.csv" is looked for as "a.b.fods".
    QFile f(folder.filePath(QFileInfo(plik).completeBaseName() + QStringLiteral(".fods")));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "LibreOffice made no sheet of " << plik.toStdString() << ": " << w.wyjscie.constData()
                      << w.bledy.constData();
        return {};
    }
    QList<QList<KomorkaArkusza>> wiersze;
    QXmlStreamReader r(&f);
    KomorkaArkusza komorka;
    int powtorzenia = 1;
    bool wKomorce = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.qualifiedName() == QLatin1String("table:table-row")) {
            wiersze.append(QList<KomorkaArkusza>());
        } else if (r.isStartElement() && r.qualifiedName() == QLatin1String("table:table-cell")) {
            const QXmlStreamAttributes a = r.attributes();
            komorka = {};
            komorka.formula = a.value(QStringLiteral("table:formula")).toString();
            komorka.typ = a.value(QStringLiteral("office:value-type")).toString();
            // ODF stores equal neighbouring cells once with a repeat count; without the attribute
            // the cell stands for itself.
            powtorzenia = a.hasAttribute(QStringLiteral("table:number-columns-repeated"))
                              ? a.value(QStringLiteral("table:number-columns-repeated")).toInt()
                              : 1;
            wKomorce = true;
        } else if (wKomorce && r.isStartElement() && r.qualifiedName() == QLatin1String("text:p")) {
            // Each line of a multi-line cell is a paragraph of its own, so they are joined with a
            // line break.
            if (!komorka.tekst.isEmpty())
                komorka.tekst += QLatin1Char('\n');
            komorka.tekst += TekstAkapitu(r);
        } else if (r.isEndElement() && r.qualifiedName() == QLatin1String("table:table-cell")) {
            wKomorce = false;
            // A cell repeated 3 times is added 3 times, which keeps later columns at their index.
            // The cap of 1024 bounds the filler that can run to the sheet's full width.
            if (!wiersze.isEmpty())
                for (int i = 0; i < qMin(powtorzenia, 1024); ++i)
                    wiersze.last().append(komorka);
        } else if (r.isEndElement() && r.qualifiedName() == QLatin1String("table:table-row") && !wiersze.isEmpty()) {
            // The empty cells that fill a row to the sheet's width are left out.
            while (!wiersze.last().isEmpty() && wiersze.last().last().typ.isEmpty()
                   && wiersze.last().last().tekst.isEmpty())
                wiersze.last().removeLast();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    // Only empty rows at the end go; one between filled rows stays as an empty list.
    while (!wiersze.isEmpty() && wiersze.last().isEmpty())
        wiersze.removeLast();
    return wiersze;
}

}  // namespace wspolne
