#pragma once
// A small HTTP server on 127.0.0.1 for the update tests, on a thread of its own: each path
// gets a canned reply, which can leave out the content length, drop the connection part
// way, wait until the test releases it, trickle its body, or send it chunked.
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testenv {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool announceLength = true;
        qint64 dropAfter = -1; // send only this many body bytes, then close
        bool hold = false;     // answer only after release()
        int trickleBytes = 0;  // send the body this many bytes at a time,
        int trickleMs = 0;     // waiting this long before each piece
        bool chunked = false;  // one chunk, also when a length is announced
        qint64 announcedLength = -1; // the length announced instead of the body's
    };
    struct Request {
        QByteArray path;
        QByteArray agent;
    };

    LocalHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_socket, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer()
    {
        release();
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    void set(const QByteArray& path, const Reply& reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = reply;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }
    QList<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                answer(client);
                ::close(client);
            }
        }
    }

    void answer(int client)
    {
        QByteArray head;
        char buf[1024];
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            head.append(buf, n);
        }
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        request.path = lines.value(0).split(' ').value(1);
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.agent = line.mid(11).trimmed();
        Reply reply;
        reply.status = 404;
        {
            std::unique_lock lock(m_mutex);
            m_requests.append(request);
            if (m_replies.contains(request.path))
                reply = m_replies.value(request.path);
            if (reply.hold)
                m_cv.wait(lock, [this] { return m_released || m_stop; });
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Test\r\n";
        if (reply.announceLength)
            out += "Content-Length: "
                + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size()) + "\r\n";
        if (reply.chunked)
            out += "Transfer-Encoding: chunked\r\n";
        out += "Connection: close\r\n\r\n";
        QByteArray body = reply.dropAfter >= 0 ? reply.body.left(reply.dropAfter) : reply.body;
        if (reply.chunked)
            body = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
        if (!sendAll(client, out))
            return;
        const qsizetype piece = reply.trickleBytes > 0 ? reply.trickleBytes : body.size();
        for (qsizetype at = 0; at < body.size(); at += piece) {
            // A trickle ends when the client hangs up or the server stops.
            for (int waited = 0; waited < reply.trickleMs; waited += 10) {
                if (m_stop)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!sendAll(client, body.mid(at, piece)))
                return;
        }
        // A dropped connection ends with a reset, not an orderly close.
        if (reply.dropAfter >= 0) {
            linger l{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
    }

    static bool sendAll(int client, const QByteArray& bytes)
    {
        const char* d = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::send(client, d, size_t(left), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            d += n;
            left -= n;
        }
        return true;
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    QMap<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
};

// A minisign key pair made for the test with Debian's minisign.
class TestSigningKey {
public:
    // False when minisign is missing or fails.
    bool make()
    {
        if (!m_dir.isValid())
            return false;
        QProcess p;
        p.start("minisign", {"-G", "-W", "-p", pubPath(), "-s", m_dir.path() + "/test.key"});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return false;
        QFile f(pubPath());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        m_publicKey = QString::fromLatin1(f.readAll().split('\n').value(1).trimmed());
        return !m_publicKey.isEmpty();
    }
    QString publicKey() const { return m_publicKey; }
    // The detached signature of a file, as minisign writes it; legacy signs the whole file.
    QByteArray sign(const QString& file, bool legacy = false) const
    {
        const QString sig = file + ".minisig";
        QStringList args{"-S", "-W", "-s", m_dir.path() + "/test.key", "-m", file, "-x", sig};
        if (legacy)
            args << "-l";
        QProcess p;
        p.start("minisign", args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        QFile f(sig);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString pubPath() const { return m_dir.path() + "/test.pub"; }
    QTemporaryDir m_dir;
    QString m_publicKey;
};

// The update server's version file: three 32-bit little-endian numbers.
inline QByteArray versionFile(qint32 a, qint32 b, qint32 c)
{
    QByteArray out(12, 0);
    qToLittleEndian(a, out.data());
    qToLittleEndian(b, out.data() + 4);
    qToLittleEndian(c, out.data() + 8);
    return out;
}

} // namespace testenv
