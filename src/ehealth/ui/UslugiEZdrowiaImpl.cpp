#include "ehealth/ui/UslugiEZdrowiaImpl.h"

#include "ehealth/ui/TFormZM.h"
#include "shell/ui/Okna.h"

namespace {

// The insurance check until its client comes: every check ends with an error that says so, and the login
// data are only kept.
class EWUSNiedostepny : public uslugi::eWUS {
public:
    DaneLogowaniaEWUS DaneLogowania() const override { return m_dane; }
    void UstawDaneLogowania(const DaneLogowaniaEWUS& dane) override { m_dane = dane; }
    void UstawPlatforme(bool platformaTestowa, bool) override { m_testowa = platformaTestowa; }
    void Wyloguj() override {}
    void SprawdzUbezpieczenie(const QString&) override { m_blad = true; }
    bool PlatformaTestowa() const override { return m_testowa; }
    bool Blad() const override { return m_blad; }
    QString OpisBledu() const override
    {
        return m_blad ? QStringLiteral("Moduł nie jest jeszcze dostępny.") : QString();
    }
    QString OpisStatusu() const override { return OpisBledu(); }
    bool KodOdpowiedziOK() const override { return false; }
    QString OpisStatusu(const QString&) const override { return OpisBledu(); }
    quint32 KolorStatusu(const QString&) const override { return 0xFF000018u; }
    void ZapiszOdpowiedz(const QString&) override {}
    QString Komunikat() const override { return {}; }
    QString IdOperacji() const override { return {}; }

private:
    DaneLogowaniaEWUS m_dane;
    bool m_testowa = false;
    bool m_blad = false;
};

}  // namespace

UslugiEZdrowiaImpl::UslugiEZdrowiaImpl() : m_ewus(std::make_unique<EWUSNiedostepny>()) {}
UslugiEZdrowiaImpl::~UslugiEZdrowiaImpl() = default;

uslugi::eWUS& UslugiEZdrowiaImpl::KlientEWUS() { return *m_ewus; }

uslugi::TFormZM& UslugiEZdrowiaImpl::FormZM() { return Okno<TFormZM>(); }
