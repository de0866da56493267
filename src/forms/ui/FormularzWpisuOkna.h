#pragma once
// An entry dialog offered by class name: its controls through their object names, its named operations
// and marks as the dialog registers them. Each dialog registers only what its callers run, so a caller
// asking for anything else hears "no such operation" instead of a silent no-op.
#include "data/uslugi/FormularzWpisu.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <functional>

class OknoWpisu;

class FormularzWpisuOkna : public uslugi::FormularzWpisu {
public:
    using Operacja = std::function<QVariant(const QVariantList&)>;
    using UstawZnacznikFn = std::function<void(const QVariant&)>;
    using PodajZnacznikFn = std::function<QVariant()>;

    explicit FormularzWpisuOkna(OknoWpisu* okno);

    void DodajOperacje(const QString& nazwa, Operacja operacja);
    void DodajZnacznik(const QString& nazwa, UstawZnacznikFn ustaw, PodajZnacznikFn podaj);

    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override;
    bool Wykonaj(const QString& operacja, const QVariantList& argumenty, QVariant* wynik) override;
    bool UstawZnacznik(const QString& nazwa, const QVariant& wartosc) override;
    QVariant Znacznik(const QString& nazwa) const override;
    int ShowModal() override;

private:
    QPointer<OknoWpisu> okno_;
    QHash<QString, Operacja> operacje_;
    QHash<QString, std::pair<UstawZnacznikFn, PodajZnacznikFn>> znaczniki_;
};
