#pragma once
// A small HTTP server on 127.0.0.1 for the update tests, on a thread of its own: each path
// gets a canned reply, which can leave out the content length, drop the connection part
// way, wait until the test releases it, trickle its body, or send it chunked.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <sodium.h>
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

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
#ifdef _WIN32
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
#else
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_socket, 16);
#ifdef _WIN32
        int len = sizeof addr;
#else
        socklen_t len = sizeof addr;
#endif
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer()
    {
        release();
        m_stop = true;
        m_thread.join();
        closeSocket(m_socket);
#ifdef _WIN32
        WSACleanup();
#endif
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
#ifdef _WIN32
    using Socket = SOCKET;
    static void closeSocket(Socket s) { ::closesocket(s); }
#else
    using Socket = int;
    static void closeSocket(Socket s) { ::close(s); }
#endif

    void serve()
    {
        while (!m_stop) {
#ifdef _WIN32
            WSAPOLLFD p{m_socket, POLLRDNORM, 0};
            if (::WSAPoll(&p, 1, 50) <= 0)
                continue;
            const Socket client = ::accept(m_socket, nullptr, nullptr);
            if (client != INVALID_SOCKET) {
#else
            pollfd p{m_socket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const Socket client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
#endif
                answer(client);
                closeSocket(client);
            }
        }
    }

    void answer(Socket client)
    {
        QByteArray head;
        char buf[1024];
        while (!head.contains("\r\n\r\n")) {
            const auto n = ::recv(client, buf, sizeof buf, 0);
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
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
        }
    }

    static bool sendAll(Socket client, const QByteArray& bytes)
    {
        const char* d = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
#ifdef _WIN32
            const auto n = ::send(client, d, int(left), 0);
#else
            const ssize_t n = ::send(client, d, size_t(left), MSG_NOSIGNAL);
#endif
            if (n <= 0)
                return false;
            d += n;
            left -= n;
        }
        return true;
    }

    Socket m_socket{};
    int m_port = 0;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    QMap<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
};

#ifndef _WIN32
// A minisign key pair made for the test with Debian's minisign, so that the program's check
// is held against minisign's own signatures.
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
#else
// Windows has no minisign: the same key and signature files in minisign's format, made with
// libsodium (a prehashed signature signs the BLAKE2b-512 hash of the file; the legacy one the
// file itself; the global signature signs the signature and the trusted comment).
class TestSigningKey {
public:
    bool make()
    {
        if (sodium_init() < 0)
            return false;
        crypto_sign_keypair(m_pk, m_sk);
        randombytes_buf(m_id, sizeof m_id);
        m_publicKey = QString::fromLatin1((QByteArray("Ed") + id() + bytes(m_pk, sizeof m_pk)).toBase64());
        return true;
    }
    QString publicKey() const { return m_publicKey; }
    QByteArray sign(const QString& file, bool legacy = false) const
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QByteArray message = in.readAll();
        if (!legacy) {
            unsigned char hash[crypto_generichash_BYTES_MAX];
            crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(message.constData()),
                               quint64(message.size()), nullptr, 0);
            message = bytes(hash, sizeof hash);
        }
        const QByteArray signature = detached(message);
        const QByteArray comment = "timestamp:1\tfile:" + QFileInfo(file).fileName().toUtf8();
        const QByteArray text = "untrusted comment: signature from a test key\n"
                                + (QByteArray(legacy ? "Ed" : "ED") + id() + signature).toBase64()
                                + "\ntrusted comment: " + comment + "\n" + detached(signature + comment).toBase64()
                                + "\n";
        QFile out(file + ".minisig");
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return {};
        return text;
    }

private:
    static QByteArray bytes(const unsigned char* data, size_t size)
    {
        return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QByteArray id() const { return bytes(m_id, sizeof m_id); }
    QByteArray detached(const QByteArray& message) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()), m_sk);
        return bytes(sig, sizeof sig);
    }

    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES]{};
    unsigned char m_sk[crypto_sign_SECRETKEYBYTES]{};
    unsigned char m_id[8]{};
    QString m_publicKey;
};
#endif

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
