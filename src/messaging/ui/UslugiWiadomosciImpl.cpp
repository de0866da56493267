#include "messaging/ui/UslugiWiadomosciImpl.h"

#include "data/net/PobieranieHTTP.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "messaging/BramkaSMS.h"
#include "messaging/SkrzynkaPOP3.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFileInfo>

int UslugaWysylania::PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik,
                                 const QString& pytanie, const QString& nazwa, bool bezPytania)
{
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    return mir::PobierzPlikZPytaniem(pasek, adres, plik, pytanie, nazwa, bezPytania, Komunikaty, siec);
}

bool UslugaWysylania::PobierzNadawcowSMS(const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                                         QString& blad)
{
    return mir::BramkaSMS(mir::UstawieniaBramkiZProgramu()).PobierzNadawcowSMS(uzytkownik, hasloMD5, lista, blad);
}

int UslugaWysylania::PobierzSaldoSMS(const QString& uzytkownik, const QString& hasloMD5, QString& blad,
                                     int& liczbaSMS, double& punkty)
{
    return mir::BramkaSMS(mir::UstawieniaBramkiZProgramu())
        .PobierzSaldoSMS(uzytkownik, hasloMD5, blad, liczbaSMS, punkty);
}

void UslugaWysylania::UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu)
{
    FlagaHasla = flaga;
    HasloZalacznikow = haslo;
    HasloZPESEL = zPeselu;
}

void UslugaWysylania::UstawStanowisko(int idStanowiska) { IdStanowiska = idStanowiska; }

void UslugaWysylania::UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                                     const QDateTime& dataWizyty, bool ukryjWybor)
{
    SzyfrujZalaczniki = Ust.PDFActvateProtection;
    Zalaczniki.clear();
    if (!zalacznik.isEmpty())
        Zalaczniki << Zalacznik{zalacznik, QFileInfo(zalacznik).fileName(), true};
    Rodzaj = rodzaj;
    Adres = adres;
    Temat = temat;
    DataWizyty = dataWizyty;
    UkryjWybor = ukryjWybor;
    Tresc.clear();
}

void UslugaWysylania::DodajZalacznik(const QString& plik)
{
    Zalaczniki << Zalacznik{plik, QFileInfo(plik).fileName(), true};
}

void UslugaWysylania::DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony)
{
    const QFileInfo f(plik);
    if (!f.exists())
        return;
    const QString rozszerzenie = f.suffix();
    Zalaczniki << Zalacznik{plik, rozszerzenie.isEmpty() ? nazwa : nazwa + QLatin1Char('.') + rozszerzenie,
                            zaznaczony};
}

void UslugaWysylania::UstawNazwePacjenta(const QString& nazwa) { NazwaPacjenta = nazwa; }

void UslugaWysylania::UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                                        const QString& nazwaDokumentu)
{
    OpisWizyty = opis;
    ZaleceniaWizyty = zalecenia;
    RozpoznanieWizyty = rozpoznanie;
    NazwaDokumentu = nazwaDokumentu;
}

void UslugaWysylania::UstawTresc(const QString& tresc) { Tresc = tresc; }

QString UslugaWysylania::TekstKoduZalacznikow() const
{
    if (!SzyfrujZalaczniki.value_or(Ust.PDFActvateProtection))
        return {};
    QString t = QStringLiteral("Kod do załączników: ");
    if (!HasloZPESEL)
        return t + HasloZalacznikow;
    t += QStringLiteral("numer PESEL");
    switch (Ust.gTeleWizytaCheckBoxPESELLiczbaCyfr) {
    case 1:
        return t + QStringLiteral(" (ostanie 6 cyfr).");
    case 2:
        return t + QStringLiteral(" (ostanie 8 cyfr).");
    default:
        return t + QLatin1Char('.');
    }
}

int UslugaWysylania::ShowModal()
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(mir::TekstModulNiedostepny());
    return 2;
}

int PowiadomieniaNiedostepne::ShowModal()
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(mir::TekstModulNiedostepny());
    return 2;
}

std::unique_ptr<uslugi::SkrzynkaPOP3> UslugiWiadomosciImpl::NowaSkrzynkaPOP3()
{
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    return std::make_unique<mir::SkrzynkaPOP3Curl>(siec);
}
