// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormWynikKonsultacjiSpecjalistycznej.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "data/uslugi/UslugiFormularzy.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/PanelPacjentaDokumentu.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

namespace {

// The visit window names the memos it fills by what they hold: the diagnosis, the patient's
// recommendations and the result; the dialog's own names are those the builder reads.
class WynikZWizyty : public uslugi::TFormWynikKonsultacjiSpecjalistycznej {
public:
    // Keeps only a reference to the dialog. The dialog owns this object through wizyta_, so the
    // two end together and f_ stays valid for as long as the adapter exists.
    explicit WynikZWizyty(::TFormWynikKonsultacjiSpecjalistycznej& f) : f_(f) {}
    void WyczyscFormularz() override { f_.WyczyscFormularz(); }
    // Texts go through Nazwa first, because the lookup is by control name. Check marks and indexes
    // below pass their names on unchanged, since only memos are renamed.
    bool UstawTekst(const QString& kontrolka, const QString& tekst) override
    {
        return mir::UstawTekstKontrolki(&f_, Nazwa(kontrolka), tekst);
    }
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override
    {
        return mir::UstawZaznaczenieKontrolki(&f_, kontrolka, zaznaczona);
    }
    bool UstawIndeks(const QString& kontrolka, int indeks) override
    {
        return mir::UstawIndeksKontrolki(&f_, kontrolka, indeks);
    }
    // The snapshot is taken of the dialog itself and no name is translated back, so a text set as
    // MemoWynik belongs to the control named MemoWKSWynik.
    uslugi::MigawkaFormularza Migawka() const override { return mir::MigawkaOkna(&f_); }

private:
    // Translates three memo names, for example MemoZalecenia to MemoWKSZaleceniaDlaPacjenta. Any
    // other name is returned as it came, so a caller may also use the dialog's own names. That is
    // how MemoWKSZaleceniaDlaKierujacego is reached, as it has no alias.
    static QString Nazwa(const QString& kontrolka)
    {
        if (kontrolka == QLatin1String("MemoRozpoznanie"))
            return QStringLiteral("MemoWKSRozpoznanie");
        if (kontrolka == QLatin1String("MemoZalecenia"))
            return QStringLiteral("MemoWKSZaleceniaDlaPacjenta");
        if (kontrolka == QLatin1String("MemoWynik"))
            return QStringLiteral("MemoWKSWynik");
        return kontrolka;
    }
    ::TFormWynikKonsultacjiSpecjalistycznej& f_;
};

}  // namespace

TFormWynikKonsultacjiSpecjalistycznej::TFormWynikKonsultacjiSpecjalistycznej(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormWynikKonsultacjiSpecjalistycznej"));
    setWindowTitle(QStringLiteral("Wynik konsultacji specjalistycznej"));
    auto* glowny = new QVBoxLayout(this);

    const dokumenty::PanelPacjentaDokumentu pacjent = dokumenty::UtworzPanelPacjentaDokumentu(this, false);
    AdvEditPacjentPacjentNazwa = pacjent.Nazwa;
    AdvEditPacjentPESEL = pacjent.Pesel;
    AdvEditPacjentPacjentAdres = pacjent.Adres;
    glowny->addWidget(pacjent.Grupa);

    // These names are the targets of Nazwa above, so renaming a memo means changing both places.
    MemoWKSWynik = Memo("MemoWKSWynik", 90);
    MemoWKSRozpoznanie = Memo("MemoWKSRozpoznanie", 70);
    MemoWKSZaleceniaDlaKierujacego = Memo("MemoWKSZaleceniaDlaKierujacego", 70);
    MemoWKSZaleceniaDlaPacjenta = Memo("MemoWKSZaleceniaDlaPacjenta", 70);
    glowny->addWidget(ZPodpisem(QStringLiteral("Wynik badań diagnostycznych i wykonane zabiegi:"), MemoWKSWynik));
    glowny->addWidget(ZPodpisem(QStringLiteral("Rozpoznanie:"), MemoWKSRozpoznanie));
    glowny->addWidget(ZPodpisem(QStringLiteral("Zalecenia dla lekarza kierującego:"), MemoWKSZaleceniaDlaKierujacego));
    glowny->addWidget(ZPodpisem(QStringLiteral("Zalecenia dla pacjenta:"), MemoWKSZaleceniaDlaPacjenta));
    glowny->addStretch(1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(640, 600);
}

// Defined here because the header only declares the type held by wizyta_, and unique_ptr needs the
// complete type to delete it.
TFormWynikKonsultacjiSpecjalistycznej::~TFormWynikKonsultacjiSpecjalistycznej() = default;

// Reached in two ways: through the adapter from Wizyta and through the operation registered in
// DodajDoWpisu.
void TFormWynikKonsultacjiSpecjalistycznej::WyczyscFormularz()
{
    for (QPlainTextEdit* m : {MemoWKSWynik, MemoWKSRozpoznanie, MemoWKSZaleceniaDlaKierujacego, MemoWKSZaleceniaDlaPacjenta})
        m->clear();
}

void TFormWynikKonsultacjiSpecjalistycznej::ButtonZapiszClick()
{
    // The copying has to come first, because done hides the dialog and ends its exec with mrOk.
    KopiujWartosci();
    done(mrOk);
}

void TFormWynikKonsultacjiSpecjalistycznej::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // The operation ignores its arguments and answers with an empty QVariant, since there is no
    // result to report.
    wpis.DodajOperacje(QStringLiteral("WyczyscFormularz"), [this](const QVariantList&) {
        WyczyscFormularz();
        return QVariant();
    });
}

// The adapter is made on the first call and the same one is returned afterwards. The reference
// must not be kept beyond the life of the dialog.
uslugi::TFormWynikKonsultacjiSpecjalistycznej& TFormWynikKonsultacjiSpecjalistycznej::Wizyta()
{
    if (!wizyta_)
        wizyta_ = std::make_unique<WynikZWizyty>(*this);
    return *wizyta_;
}

#include "moc_TFormWynikKonsultacjiSpecjalistycznej.cpp"
