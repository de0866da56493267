// The visit window around the visit: the patient's own data edited from the window, the history of the
// patient's other visits, the reload of every list when a visit is loaded, and "Zamknij".
#include "data/util/Daty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"
#include "patients/PanelWizyt.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "visits/HistoriaWizyt.h"
#include "visits/ui/PanelHistorii.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QHash>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace {

QString PolePacjenta(const char* pole) { return MirDM->ADOQPacjenci.FieldByName(QLatin1String(pole)).AsString(); }

}  // namespace

void TFormDaneWizyty::UtworzPrzyciskDanychPacjenta()
{
    Button1 = new QPushButton(QStringLiteral("Edytuj"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setToolTip(QStringLiteral("Edytuj dane pacjenta"));
    if (auto* l = qobject_cast<QBoxLayout*>(layout())) {
        const int i = l->indexOf(HTMLabelDanePacjenta);
        if (i >= 0) {
            l->removeWidget(HTMLabelDanePacjenta);
            auto* r = new QHBoxLayout;
            r->addWidget(HTMLabelDanePacjenta, 1);
            r->addWidget(Button1, 0, Qt::AlignTop);
            l->insertLayout(i, r);
        }
    }
    connect(Button1, &QPushButton::clicked, this, [this] { EdytujDanePacjenta(Button1); });
}

void TFormDaneWizyty::EdytujDanePacjenta(QObject*)
{
    UslugiPacjentow* uslugi = RejestrUslug().pacjenci;
    if (!MirDM)
        return;
    mir::TADOQuery& pacjenci = MirDM->ADOQPacjenci;
    if (!pacjenci.Active() || pacjenci.IsEmpty())
        return;
    ZamknijSkanerBezBlokady();
    const QString pesel = PolePacjenta("pesel");
    uslugi::TFormOsoba& osoba = uslugi->FormOsoba();
    osoba.Przygotuj(false, pacjenci);
    // After Cancel the header is rebuilt from the unchanged row all the same.
    osoba.Pokaz(IdWizyty);

    const QString nazwa = NazwaWNaglowkuWizyty(NazwiskoImiePacjenta(*MirDM, false), PolePacjenta("dataurodzenia"));
    // The PESEL is the attachments' default password: the next e-mail or SMS prepares its window anew.
    if (Ust.TeleWizytaCheckBoxPDFProtected && !EmailDoPrzygotowania && PolePacjenta("pesel") != pesel) {
        EmailDoPrzygotowania = true;
        K().Pokaz(QStringLiteral("Uwaga! Zmieniono numer PESEL. Zmiana powoduje zmianę hasła do szyfrowania "
                                 "załączników!"));
    }
    NaglowekPacjenta = NaglowekPacjentaWizyty(nazwa, PolePacjenta("pesel"), AdresPacjenta(*MirDM, pacjenci, true, true),
                                              PolePacjenta("TELEFON"), PolePacjenta("email"));
    UstawEtykieteHtml(HTMLabelDanePacjenta, NaglowekPacjenta);
    // The patient form may have scanned or attached documents of its own.
    ZamknijSkanerBezBlokady();
    WczytajDokumentacjeZewnetrzna(IdPacjenta());
}

void TFormDaneWizyty::WczytajHistorieWizyt(int idPacjenta, int idWizyty)
{
    QList<uslugi::LiniaHistorii> okna, slownika;
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        QHash<int, QStringList> kody;
        for (const MyPair& p : RozpoznaniaWizyt)
            kody[p.Id] << p.Tekst;
        const QDateTime teraz = Teraz ? Teraz() : QDateTime::currentDateTime();
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            // The station filter is built from the stations' own ids, never from typed text.
            q.SetSQL(QStringLiteral("select IDWIZYTY, DATAWIZYTY, NazwaWizyty, OPIS, ZALECENIA, notatki_priv,"
                                    " rozpoznanie, rozpoznania_user, recepta, recepta2, recepta3, recepta4"
                                    " from WIZYTY where IDKARTYWIZYTY = :p ")
                     + ListaWszystkichStanowisk.FiltrSQLGrupy(IdStanowiska, true)
                     + QStringLiteral(" order by DATAWIZYTY desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            auto pole = [&q](const char* nazwa) { return q.FieldByName(QLatin1String(nazwa)).AsString(); };
            for (; !q.Eof(); q.Next()) {
                WizytaHistorii w;
                w.IdWizyty = q.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();
                if (w.IdWizyty == idWizyty)
                    continue;
                w.Data = q.FieldByName(QStringLiteral("DATAWIZYTY")).AsDateTime();
                w.Nazwa = pole("NazwaWizyty");
                w.Opis = pole("OPIS");
                w.Zalecenia = pole("ZALECENIA");
                w.NotatkiPriv = pole("notatki_priv");
                w.Rozpoznanie = pole("rozpoznanie");
                w.RozpoznaniaUser = pole("rozpoznania_user");
                w.Recepty = QStringList{pole("recepta"), pole("recepta2"), pole("recepta3"), pole("recepta4")};
                okna << LinieHistorii(w, kody.value(w.IdWizyty), false, teraz);
                slownika << LinieHistorii(w, QStringList(), true, teraz);
            }
        } catch (const std::exception&) {
            // A history that cannot be read leaves both panes empty.
            okna.clear();
            slownika.clear();
        }
    }
    WypelnijPanelHistorii(RichEdit1, okna);
    RejestrUslug().wizyty->FormSlownikWybor().PokazHistorieWizyt(slownika);
}

void TFormDaneWizyty::WczytajListy(int idPacjenta)
{
    WczytajZwolnienia(idPacjenta);
    WczytajListeProcedur(idPacjenta);
    WczytajListeRozpoznan(idPacjenta, QVariant());
    WczytajObserwacje(idPacjenta, IdWizyty, -1);
    WczytajDokumentacjeZewnetrzna(idPacjenta);
    WczytajBadaniaLab(idPacjenta, -1);
}

void TFormDaneWizyty::ButtonZamknijClick(QObject*)
{
    // A save earlier in this showing is reported even when later edits are dropped on closing.
    done(Zapisano ? QDialog::Accepted : QDialog::Rejected);
}
