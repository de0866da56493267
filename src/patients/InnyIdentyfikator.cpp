#include "patients/InnyIdentyfikator.h"

#include "data/util/Teksty.h"

namespace {

const QString kWzorNoworodka = QStringLiteral("XXXXXXXXXXX-RRRRMMDD-KK");

}  // namespace

const QStringList& MemoPanstwaAll()
{
    // Kept as the form keeps it, line by line: the codes are ISO 3166-1 numeric, the names Polish.
    static const QStringList linie = {
    QStringLiteral("N;4#Afganistan "),
    QStringLiteral("N;8#Albania "),
    QStringLiteral("N;12#Algieria "),
    QStringLiteral("N;20#Andora "),
    QStringLiteral("N;24#Angola "),
    QStringLiteral("N;660#Anguilla "),
    QStringLiteral("N;10#Antarktyka "),
    QStringLiteral("N;28#Antigua i Barbuda "),
    QStringLiteral("N;682#Arabia Saudyjska "),
    QStringLiteral("N;32#Argentyna "),
    QStringLiteral("N;51#Armenia "),
    QStringLiteral("N;533#Aruba "),
    QStringLiteral("N;36#Australia "),
    QStringLiteral("T;40#Austria "),
    QStringLiteral("N;31#Azerbejdżan "),
    QStringLiteral("N;44#Bahamy "),
    QStringLiteral("N;48#Bahrajn "),
    QStringLiteral("N;50#Bangladesz "),
    QStringLiteral("N;52#Barbados "),
    QStringLiteral("T;56#Belgia "),
    QStringLiteral("N;84#Belize "),
    QStringLiteral("N;204#Benin "),
    QStringLiteral("N;60#Bermudy "),
    QStringLiteral("N;64#Bhutan "),
    QStringLiteral("N;112#Białoruś "),
    QStringLiteral("N;68#Boliwia "),
    QStringLiteral("N;535#Bonaire, Sint Eustatius i Saba "),
    QStringLiteral("N;70#Bośnia i Hercegowina "),
    QStringLiteral("N;72#Botswana "),
    QStringLiteral("N;76#Brazylia "),
    QStringLiteral("N;96#Brunei "),
    QStringLiteral("N;86#Brytyjskie Terytorium Oceanu Indyjskiego "),
    QStringLiteral("N;92#Brytyjskie Wyspy Dziewicze "),
    QStringLiteral("T;100#Bułgaria "),
    QStringLiteral("N;854#Burkina Faso "),
    QStringLiteral("N;108#Burundi "),
    QStringLiteral("N;152#Chile "),
    QStringLiteral("N;156#Chiny "),
    QStringLiteral("T;191#Chorwacja "),
    QStringLiteral("N;531#Curaçao "),
    QStringLiteral("T;196#Cypr "),
    QStringLiteral("N;148#Czad "),
    QStringLiteral("N;499#Czarnogóra "),
    QStringLiteral("T;203#Czechy "),
    QStringLiteral("N;581#Dalekie Wyspy Mniejsze Stanów Zjednoczonych "),
    QStringLiteral("T;208#Dania "),
    QStringLiteral("N;180#Demokratyczna Republika Konga "),
    QStringLiteral("N;212#Dominika "),
    QStringLiteral("N;214#Dominikana "),
    QStringLiteral("N;262#Dżibuti "),
    QStringLiteral("N;818#Egipt "),
    QStringLiteral("N;218#Ekwador "),
    QStringLiteral("N;232#Erytrea "),
    QStringLiteral("T;233#Estonia "),
    QStringLiteral("N;231#Etiopia "),
    QStringLiteral("N;238#Falklandy "),
    QStringLiteral("N;242#Fidżi "),
    QStringLiteral("N;608#Filipiny "),
    QStringLiteral("T;246#Finlandia "),
    QStringLiteral("T;250#Francja "),
    QStringLiteral("N;260#Francuskie Terytoria Południowe i Antarktyczne "),
    QStringLiteral("N;266#Gabon "),
    QStringLiteral("N;270#Gambia "),
    QStringLiteral("N;239#Georgia Południowa i Sandwich Południowy "),
    QStringLiteral("N;288#Ghana "),
    QStringLiteral("N;292#Gibraltar "),
    QStringLiteral("T;300#Grecja "),
    QStringLiteral("N;308#Grenada "),
    QStringLiteral("N;304#Grenlandia "),
    QStringLiteral("N;268#Gruzja "),
    QStringLiteral("N;316#Guam "),
    QStringLiteral("N;831#Guernsey "),
    QStringLiteral("N;254#Gujana Francuska "),
    QStringLiteral("N;328#Gujana "),
    QStringLiteral("N;312#Gwadelupa "),
    QStringLiteral("N;320#Gwatemala "),
    QStringLiteral("N;624#Gwinea Bissau "),
    QStringLiteral("N;226#Gwinea Równikowa "),
    QStringLiteral("N;324#Gwinea "),
    QStringLiteral("N;332#Haiti "),
    QStringLiteral("T;724#Hiszpania "),
    QStringLiteral("T;528#Holandia "),
    QStringLiteral("N;340#Honduras "),
    QStringLiteral("N;344#Hongkong "),
    QStringLiteral("N;356#Indie "),
    QStringLiteral("N;360#Indonezja "),
    QStringLiteral("N;368#Irak "),
    QStringLiteral("N;364#Iran "),
    QStringLiteral("T;372#Irlandia "),
    QStringLiteral("T;352#Islandia "),
    QStringLiteral("N;376#Izrael "),
    QStringLiteral("N;388#Jamajka "),
    QStringLiteral("N;392#Japonia "),
    QStringLiteral("N;887#Jemen "),
    QStringLiteral("N;832#Jersey "),
    QStringLiteral("N;400#Jordania "),
    QStringLiteral("N;136#Kajmany "),
    QStringLiteral("N;116#Kambodża "),
    QStringLiteral("N;120#Kamerun "),
    QStringLiteral("N;124#Kanada "),
    QStringLiteral("N;634#Katar "),
    QStringLiteral("N;398#Kazachstan "),
    QStringLiteral("N;404#Kenia "),
    QStringLiteral("N;417#Kirgistan "),
    QStringLiteral("N;296#Kiribati "),
    QStringLiteral("N;170#Kolumbia "),
    QStringLiteral("N;174#Komory "),
    QStringLiteral("N;178#Kongo "),
    QStringLiteral("N;410#Korea Południowa "),
    QStringLiteral("N;408#Korea Północna "),
    QStringLiteral("N;188#Kostaryka "),
    QStringLiteral("N;192#Kuba "),
    QStringLiteral("N;414#Kuwejt "),
    QStringLiteral("N;418#Laos "),
    QStringLiteral("N;426#Lesotho "),
    QStringLiteral("N;422#Liban "),
    QStringLiteral("N;430#Liberia "),
    QStringLiteral("N;434#Libia "),
    QStringLiteral("T;438#Liechtenstein "),
    QStringLiteral("T;440#Litwa "),
    QStringLiteral("T;442#Luksemburg "),
    QStringLiteral("T;428#Łotwa "),
    QStringLiteral("N;807#Macedonia "),
    QStringLiteral("N;450#Madagaskar "),
    QStringLiteral("N;175#Majotta "),
    QStringLiteral("N;446#Makau "),
    QStringLiteral("N;454#Malawi "),
    QStringLiteral("N;462#Malediwy "),
    QStringLiteral("N;458#Malezja "),
    QStringLiteral("N;466#Mali "),
    QStringLiteral("T;470#Malta "),
    QStringLiteral("N;580#Mariany Północne "),
    QStringLiteral("N;504#Maroko "),
    QStringLiteral("N;474#Martynika "),
    QStringLiteral("N;478#Mauretania "),
    QStringLiteral("N;480#Mauritius "),
    QStringLiteral("N;484#Meksyk "),
    QStringLiteral("N;583#Mikronezja "),
    QStringLiteral("N;104#Mjanma "),
    QStringLiteral("N;498#Mołdawia "),
    QStringLiteral("N;492#Monako "),
    QStringLiteral("N;496#Mongolia "),
    QStringLiteral("N;500#Montserrat "),
    QStringLiteral("N;508#Mozambik "),
    QStringLiteral("N;516#Namibia "),
    QStringLiteral("N;520#Nauru "),
    QStringLiteral("N;524#Nepal "),
    QStringLiteral("T;276#Niemcy "),
    QStringLiteral("N;562#Niger "),
    QStringLiteral("N;566#Nigeria "),
    QStringLiteral("N;558#Nikaragua "),
    QStringLiteral("N;570#Niue "),
    QStringLiteral("N;574#Norfolk "),
    QStringLiteral("T;578#Norwegia "),
    QStringLiteral("N;540#Nowa Kaledonia "),
    QStringLiteral("N;554#Nowa Zelandia "),
    QStringLiteral("N;512#Oman "),
    QStringLiteral("N;586#Pakistan "),
    QStringLiteral("N;585#Palau "),
    QStringLiteral("N;275#Palestyna "),
    QStringLiteral("N;591#Panama "),
    QStringLiteral("N;598#Papua-Nowa Gwinea "),
    QStringLiteral("N;600#Paragwaj "),
    QStringLiteral("N;604#Peru "),
    QStringLiteral("N;612#Pitcairn "),
    QStringLiteral("N;258#Polinezja Francuska "),
    QStringLiteral("T;616#Polska "),
    QStringLiteral("N;630#Portoryko "),
    QStringLiteral("T;620#Portugalia "),
    QStringLiteral("N;710#Południowa Afryka "),
    QStringLiteral("N;140#Republika Środkowoafrykańska "),
    QStringLiteral("N;132#Republika Zielonego Przylądka "),
    QStringLiteral("N;638#Reunion "),
    QStringLiteral("N;643#Rosja "),
    QStringLiteral("T;642#Rumunia "),
    QStringLiteral("N;646#Rwanda "),
    QStringLiteral("N;732#Sahara Zachodnia "),
    QStringLiteral("N;659#Saint Kitts i Nevis "),
    QStringLiteral("N;662#Saint Lucia "),
    QStringLiteral("N;670#Saint Vincent i Grenadyny "),
    QStringLiteral("N;652#Saint-Barthélemy "),
    QStringLiteral("N;663#Saint-Martin "),
    QStringLiteral("N;666#Saint-Pierre i Miquelon "),
    QStringLiteral("N;222#Salwador "),
    QStringLiteral("N;16#Samoa Amerykańskie "),
    QStringLiteral("N;882#Samoa "),
    QStringLiteral("T;674#San Marino "),
    QStringLiteral("N;686#Senegal "),
    QStringLiteral("N;688#Serbia "),
    QStringLiteral("N;690#Seszele "),
    QStringLiteral("N;694#Sierra Leone "),
    QStringLiteral("N;702#Singapur "),
    QStringLiteral("N;534#Sint Maarten "),
    QStringLiteral("T;703#Słowacja "),
    QStringLiteral("T;705#Słowenia "),
    QStringLiteral("N;706#Somalia "),
    QStringLiteral("N;144#Sri Lanka "),
    QStringLiteral("N;840#Stany Zjednoczone "),
    QStringLiteral("N;748#Eswatini "),
    QStringLiteral("N;729#Sudan "),
    QStringLiteral("N;728#Sudan Południowy "),
    QStringLiteral("N;740#Surinam "),
    QStringLiteral("N;744#Svalbard i Jan Mayen "),
    QStringLiteral("N;760#Syria "),
    QStringLiteral("T;756#Szwajcaria "),
    QStringLiteral("T;752#Szwecja "),
    QStringLiteral("N;762#Tadżykistan "),
    QStringLiteral("N;764#Tajlandia "),
    QStringLiteral("N;158#Tajwan "),
    QStringLiteral("N;834#Tanzania "),
    QStringLiteral("N;626#Timor Wschodni "),
    QStringLiteral("N;768#Togo "),
    QStringLiteral("N;772#Tokelau "),
    QStringLiteral("N;776#Tonga "),
    QStringLiteral("N;780#Trynidad i Tobago "),
    QStringLiteral("N;788#Tunezja "),
    QStringLiteral("N;792#Turcja "),
    QStringLiteral("N;795#Turkmenistan "),
    QStringLiteral("N;796#Turks i Caicos "),
    QStringLiteral("N;798#Tuvalu "),
    QStringLiteral("N;800#Uganda "),
    QStringLiteral("N;804#Ukraina "),
    QStringLiteral("N;858#Urugwaj "),
    QStringLiteral("N;860#Uzbekistan "),
    QStringLiteral("N;548#Vanuatu "),
    QStringLiteral("N;876#Wallis i Futuna "),
    QStringLiteral("N;336#Watykan "),
    QStringLiteral("N;862#Wenezuela "),
    QStringLiteral("T;348#Węgry "),
    QStringLiteral("T;826#Wielka Brytania "),
    QStringLiteral("N;704#Wietnam "),
    QStringLiteral("T;380#Włochy "),
    QStringLiteral("N;384#Wybrzeże Kości Słoniowej "),
    QStringLiteral("N;74#Wyspa Bouveta "),
    QStringLiteral("N;162#Wyspa Bożego Narodzenia "),
    QStringLiteral("N;833#Wyspa Man "),
    QStringLiteral("N;654#Wyspa Świętej Heleny, Wyspa Wniebowstąpienia i Tristan da Cunha "),
    QStringLiteral("N;248#Wyspy Alandzkie "),
    QStringLiteral("N;184#Wyspy Cooka "),
    QStringLiteral("N;850#Wyspy Dziewicze Stanów Zjednoczonych "),
    QStringLiteral("N;334#Wyspy Heard i McDonalda "),
    QStringLiteral("N;166#Wyspy Kokosowe "),
    QStringLiteral("N;584#Wyspy Marshalla "),
    QStringLiteral("N;234#Wyspy Owcze "),
    QStringLiteral("N;90#Wyspy Salomona "),
    QStringLiteral("N;678#Wyspy Świętego Tomasza i Książęca "),
    QStringLiteral("N;894#Zambia "),
    QStringLiteral("N;716#Zimbabwe "),
    QStringLiteral("N;784#Zjednoczone Emiraty Arabskie "),
    };
    return linie;
}

QString NazwaZLiniiPanstwa(const QString& linia)
{
    const int hasz = linia.indexOf(QLatin1Char('#'));
    return hasz < 0 ? QString() : linia.mid(hasz + 1).trimmed();
}

QStringList PanstwaDlaRodzaju(int rodzaj)
{
    if (rodzaj == 9 || rodzaj == 10)
        return {QStringLiteral("Ukraina")};
    const bool tylkoUE = rodzaj >= 0 && rodzaj <= 3;
    QStringList wynik;
    for (const QString& l : MemoPanstwaAll())
        if (!tylkoUE || l.startsWith(QLatin1Char('T')))
            wynik << NazwaZLiniiPanstwa(l);
    return wynik;
}

QString KodPanstwa(const QString& nazwa)
{
    const QString szukana = mir::PrzytnijOdstepy(nazwa).toUpper();
    if (szukana.isEmpty())
        return QString();
    for (const QString& l : MemoPanstwaAll()) {
        const int hasz = l.indexOf(QLatin1Char('#'));
        if (hasz < 0)
            continue;
        if (mir::PrzytnijOdstepy(l.mid(hasz + 1, 1000)).toUpper() == szukana)
            return l.mid(2, hasz - 2);
    }
    return QString();
}

bool PanstwoInnegoIdentyfikatora(bool zaznaczony, int rodzaj) { return zaznaczony && rodzaj != 6 && rodzaj != 7; }

WskazowkaIdentyfikatora WskazowkaDlaRodzaju(int rodzaj, const QString& numer)
{
    WskazowkaIdentyfikatora w;
    QString wzor;
    switch (rodzaj) {
    case 6:
        wzor = QStringLiteral("XXXXX-RRRR-NW");
        w.Komunikat = QStringLiteral("W pole Numer wpisz: XXXXX-RRRR-NW gdzie gdzie “XXXXX” oznacza kolejny numer "
                                     "przypisany do konkretnej osoby, a “RRRR” rok.");
        break;
    case 12:
        wzor = QStringLiteral("XXXXX-RRRR-NN");
        w.Komunikat = QStringLiteral("W pole Numer wpisz: XXXXX-RRRR-NN gdzie gdzie “XXXXX” oznacza kolejny numer "
                                     "przypisany do konkretnej osoby, a “RRRR” rok.");
        break;
    case 7:
    case 8:
        if (numer.contains(QLatin1String("-KK")))
            break;
        wzor = kWzorNoworodka;
        w.Komunikat = QStringLiteral("W pole Numer wpisz: XXXXXXXXXXX-RRRRMMDD-KK gdzie “XXXXXXXXXXX” oznacza ")
            + (rodzaj == 7 ? QStringLiteral("numer PESEL matki") : QStringLiteral("seria i numer paszportu matki"))
            + QStringLiteral(", RRRRMMDD - data urodzenia dziecka /rok miesiąc dzień (dzień 2 cyfry)/ a KK "
                             "oznacza numer dziecka");
        break;
    default:
        break;
    }
    w.Numer = numer.isEmpty() && !wzor.isEmpty() ? wzor : numer;
    return w;
}

QString AdresDoSchowka(const QString& imie, const QString& nazwisko, const QString& ulica, const QString& numer,
                       const QString& kodPocztowy, const QString& miejscowosc)
{
    const auto linia = [](const QString& a, const QString& b) {
        return mir::PrzytnijOdstepy(a + QLatin1Char(' ') + b);
    };
    const QString tekst = linia(imie, nazwisko) + QStringLiteral("\r\n") + linia(ulica, numer) + QStringLiteral("\r\n")
        + linia(kodPocztowy, miejscowosc);
    return mir::PrzytnijOdstepy(tekst);
}
