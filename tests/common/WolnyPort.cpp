#include "WolnyPort.h"

#include <QtNetwork/QTcpServer>

namespace wspolne {

int WolnyPort()
{
    // The system picks a port nobody holds; the server closes it again as it goes.
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost) ? s.serverPort() : 0;
}

}  // namespace wspolne
