/*
 * Builds the text of two questionnaires in line-based markup and the name a document is filed
 * under. The authorisation statement is made in two steps: SzablonOswiadczenia gives a template
 * with placeholders, and TrescOswiadczenia swaps them for choice marks and the person's details.
 * The COVID form takes plain questions, one a line, such as those from DomyslnePytaniaCovid, and
 * TrescAnkietyCovid turns them into radio groups. The functions keep no state between calls, so
 * each result depends on the arguments alone.
 */
#include "signing/Upowaznienie.h"

#include "data/util/Teksty.h"

#include <QtCore/QStringList>

namespace upowaznienie {

namespace {
// Spliced into the first and third default questions, so both name the same page.
const QString kWho = QStringLiteral("https://www.who.int/emergencies/diseases/novel-coronavirus-2019/situation-reports");

// Wraps a value in square brackets after turning its own brackets and braces round, one for one:
// "Jan [x] {y}" becomes "[Jan (x) (y)]". An empty value gives "[]".
QString Wypelnienie(const QString& wartosc)
{
    QString w = wartosc;
    w.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char('{'), QLatin1Char('('));
    w.replace(QLatin1Char(']'), QLatin1Char(')')).replace(QLatin1Char('}'), QLatin1Char(')'));
    return QLatin1Char('[') + w + QLatin1Char(']');
}
}  // namespace

// The empty entries become the blank lines that part the groups. {00itemradio} is not among the
// placeholders TrescOswiadczenia replaces, so it stays in the finished markup.
QString SzablonOswiadczenia()
{
    return QStringList{
        QStringLiteral("[Q-G-RADIO-R][H]Oświadczam, że"),
        QStringLiteral("{UT}Upoważniam poniższą osobę"),
        QStringLiteral("{UN}Nie upoważniam nikogo"),
        QString(),
        QStringLiteral("[Q-TEXT-R]{IN}{00itemradio}Imię i nazwisko"),
        QStringLiteral("[Q-TEXT-R]{PE}{00itemradio}Numer PESEL lub data urodzenia"),
        QStringLiteral("[Q-TEXT-R]{AD}{00itemradio}Adres zamieszkania, telefon"),
        QString(),
        QStringLiteral("[Q-G-RADIO-R][H]do uzyskania informacji o stanie mojego zdrowia"),
        QStringLiteral("{ZT}Tak"),
        QStringLiteral("{ZN}Nie"),
        QString(),
        QStringLiteral("[Q-G-RADIO-R][H] do uzyskania wglądu do dokumentacji medycznej"),
        QStringLiteral("{DT}Tak"),
        QStringLiteral("{DN}Nie"),
    }.join(QLatin1Char('\n'));
}

QString TrescOswiadczenia(const QString& szablon, const DaneOswiadczenia& d)
{
    // For a blank form every placeholder becomes empty text, so the three text fields get no
    // brackets at all rather than an empty pair.
    const bool p = d.pustyFormularz;
    // In a filled form exactly one option of each pair gets the mark: with upowazniam true and
    // informacje false, {UT} and {ZN} become "[S]" while {UN} and {ZT} vanish.
    const QString s = QStringLiteral("[S]");
    // The person's values last: they are already made harmless, and nothing may be replaced inside them.
    const QList<QPair<QString, QString>> zamiany = {
        {QStringLiteral("{UT}"), !p && d.upowazniam ? s : QString()},
        {QStringLiteral("{UN}"), !p && !d.upowazniam ? s : QString()},
        {QStringLiteral("{ZT}"), !p && d.informacje ? s : QString()},
        {QStringLiteral("{ZN}"), !p && !d.informacje ? s : QString()},
        {QStringLiteral("{DT}"), !p && d.dokumentacja ? s : QString()},
        {QStringLiteral("{DN}"), !p && !d.dokumentacja ? s : QString()},
        {QStringLiteral("{IN}"), p ? QString() : Wypelnienie(d.nazwa)},
        {QStringLiteral("{PE}"), p ? QString() : Wypelnienie(d.pesel)},
        {QStringLiteral("{AD}"), p ? QString() : Wypelnienie(d.adres)},
    };
    QString t = szablon;
    // Each pass scans the whole text, including what earlier passes put in. A name typed as "{AD}"
    // went in as "[(AD)]", so the later {AD} pass does not match it.
    for (const auto& z : zamiany)
        t.replace(z.first, z.second);
    return t;
}

// The empty last entry makes the join end with a line break after the sixth question.
QString DomyslnePytaniaCovid()
{
    return QStringList{
               QStringLiteral("Czy w okresie ostatnich 14 dni przebywał(a) Pan(i)/ dziecko/podopieczny/któryś z domowników, za "
                              "granicą w rejonach transmisji koronawirusa? (lista krajów publikowana codziennie w raportach WHO  "
                              "na stronie ")
                   + kWho + QLatin1Char(')'),
               QStringLiteral("Czy w okresie ostatnich 14 dni miał(a) Pan(i) kontakt z osobą, u której potwierdzono zakażenie "
                              "wirusem SARS CoV-2?"),
               QStringLiteral("Czy w okresie ostatnich 14 dni miał(a) Pan(i) kontakt z osobą, która przebywała w rejonach "
                              "transmisji koronawirusa? (lista krajów publikowana codziennie w raportach WHO  na stronie ")
                   + kWho + QLatin1Char(')'),
               QStringLiteral("Czy Pan(i) dziecko/podopieczny lub ktoś z Państwa domowników jest obecnie objęty nadzorem "
                              "epidemiologicznym (kwarantanna)?"),
               QStringLiteral("Czy obecnie występują u Pana(i) lub któregoś z domowników objawy infekcji (gorączka, kaszel, katar, "
                              "wysypka, bóle mięśni, bóle gardła, inne nietypowe)?"),
               QStringLiteral("Czy obecnie lub ostatnich dwóch tygodniach występują, występowały w/w objawy u kogoś z domowników?"),
               QString(),
           }
        .join(QLatin1Char('\n'));
}

QString TrescAnkietyCovid(const QString& pytania, const QString& miejsceIData)
{
    QStringList linie;
    // Splitting an empty string still yields one empty item, which would add a stray blank line
    // without this test.
    if (!pytania.isEmpty()) {
        for (const QString& l : pytania.split(QLatin1Char('\n'))) {
            QString linia = l;
            // Text with Windows line ends keeps a carriage return after the split; dropping it
            // lets a blank line be seen as empty instead of becoming a question.
            if (linia.endsWith(QLatin1Char('\r')))
                linia.chop(1);
            if (linia.isEmpty())
                linie << QString();
            else
                linie << QStringLiteral("[Q-G-RADIO-R][H]") + linia << QStringLiteral("Tak") << QStringLiteral("Nie") << QString();
        }
    }
    if (!miejsceIData.isEmpty())
        linie << QString() << miejsceIData << QString();
    QString t;
    // The break is added after each line rather than between lines, so the last one has it too,
    // and no lines at all give empty text.
    for (const QString& l : linie)
        t += l + QLatin1Char('\n');
    return t;
}

// Any mode other than 100 gets the health information ending. Patient 12 without a PESEL in mode
// 100 gives "12_ankieta_covid".
QString NazwaDokumentu(int idPacjenta, const QString& pesel, int tryb)
{
    return PolaczTeksty(QString::number(idPacjenta), QStringLiteral("_"), pesel)
           + (tryb == 100 ? QStringLiteral("_ankieta_covid") : QStringLiteral("_informacja o stanie zdrowia"));
}

}  // namespace upowaznienie
