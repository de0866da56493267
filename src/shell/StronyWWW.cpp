#include "shell/StronyWWW.h"

namespace mir {

QString TekstModulNiedostepny()
{
    return QStringLiteral("Moduł nie jest jeszcze dostępny.");
}

QString StronaPomocy()
{
    return QStringLiteral("https://www.vantiro.pl/mirovel/pomoc");
}

}  // namespace mir
