/*
 * Starts a print scheduler as a child process, steers it with the CUPS command-line tools and
 * reads its answers back from their text output. The constructor lays out the folders and
 * configuration, launches the scheduler and polls until it answers; a caller checks ready(), adds
 * a queue, lets the program print, then calls waitForCompleted() and opens spoolFile() for the job
 * ids it got. Those steps share the temporary folder and the CUPS_SERVER variable, through which
 * the tools find this scheduler. The destructor stops the scheduler and clears the variable.
 */
#pragma once
// A CUPS scheduler of the test's own: configuration, spool, log and socket in a temporary
// folder, CUPS_SERVER pointing at its socket for this process and the tools it starts.
// Queues are raw file queues (FileDevice) with a small PPD that offers A4 and duplex, so
// the job's attributes and the PDF the queue received can both be read back.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>

namespace testenv {

// Keep one object alive at a time: CUPS_SERVER belongs to the whole process, so a second one would
// redirect the first one's tools and its destructor would unset the variable for both.
class PrivateCups {
public:
    // One line of ipptool's table: state and sides hold the IPP keywords as text, such as
    // "completed" and "one-sided", and stay empty when the line has no such column.
    struct Job {
        int id = 0;
        QString state;
        QString sides;
    };

    PrivateCups()
    {
        // QTemporaryDir makes its folder for the owner alone. A scheduler started as root runs its
        // job programs under another account, which must be able to pass through here and, further
        // down, write into out.
        const QString d = m_dir.path();
        ::chmod(d.toLocal8Bit().constData(), 0755);
        // The folders come before the configuration files, because write() creates no parents and
        // reports no failure.
        for (const char* sub : {"etc", "etc/ppd", "spool", "cache", "state", "log", "out"})
            QDir().mkpath(d + "/" + sub);
        ::chmod((d + "/out").toLocal8Bit().constData(), 0777);
        // PreserveJobFiles keeps the data file that spoolFile() points to after a job ends, and
        // PreserveJobHistory lets jobs() still list finished jobs. The open locations and the
        // policy without authentication let lpadmin add a queue with no password prompt.
        write(d + "/etc/cupsd.conf", "Listen " + socket() + "\n"
                                     "LogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                     "PreserveJobFiles Yes\nPreserveJobHistory Yes\nMaxJobs 0\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // FileDevice must be on for the file: address that addQueue() gives a queue. The remaining
        // paths keep the scheduler's state and logs inside the temporary folder.
        write(d + "/etc/cups-files.conf", "FileDevice Yes\nServerRoot " + d + "/etc\nRequestRoot " + d
                                              + "/spool\nCacheDir " + d + "/cache\nStateDir " + d
                                              + "/state\nTempDir " + d + "/spool\nAccessLog " + d
                                              + "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d
                                              + "/log/page_log\nGroup lp\nSystemGroup root\n");
        m_cupsd.setProgram(QStringLiteral("cupsd"));
        // With -f the scheduler stays in the foreground as our direct child, so terminate() and
        // state() act on the scheduler itself and not on a launcher that has already ended.
        m_cupsd.setArguments({"-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(10000))
            return;
        // Set before the polling starts, since lpstat inherits it and would otherwise ask the
        // computer's usual scheduler.
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            // The socket file can exist before requests are served, so lpstat has to confirm. Its
            // negative reply, "scheduler is not running", does not contain "is running". After 20
            // seconds without a yes, ready() stays false.
            if (QFile::exists(socket()) && tool("lpstat", {"-r"}).contains("is running")) {
                m_ready = true;
                break;
            }
            QThread::msleep(100);
        }
    }
    ~PrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            // A polite stop first, so the scheduler can finish its files; after 10 seconds it is
            // killed, and QProcess's destructor waits for the end.
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
        qunsetenv("CUPS_SERVER");
    }

    bool ready() const { return m_ready; }
    QString socket() const { return m_dir.path() + "/cups.sock"; }
    QString dir() const { return m_dir.path(); }
    QString deviceFile(const QString& queue) const { return m_dir.path() + "/out/" + queue + ".pdf"; }
    // The data file the queue received for a job.
    QString spoolFile(int job) const { return m_dir.path() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QChar('0')); }

    bool addQueue(const QString& queue)
    {
        const QString ppd = m_dir.path() + "/etc/" + queue + ".ppd";
        write(ppd, kPpd);
        // The place of -E matters: after -p it enables the queue and makes it accept jobs, while
        // before it the option would ask for encryption.
        tool("lpadmin", {"-p", queue, "-E", "-v", "file://" + deviceFile(queue), "-P", ppd});
        return tool("lpstat", {"-v", queue}).contains(queue);
    }
    // Runs a CUPS tool against this scheduler; its standard output and error.
    QString tool(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromLocal8Bit(p.readAll());
    }

    // Every job of the queue, in order, with its state and its "sides" attribute.
    QList<Job> jobs(const QString& queue) const
    {
        const QString test = m_dir.path() + "/getjobs.test";
        write(test, "{\n NAME \"jobs\"\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                    " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage attributes-natural-language en\n"
                    " ATTR uri printer-uri $uri\n ATTR keyword which-jobs all\n"
                    " ATTR keyword requested-attributes job-id,job-state,sides\n STATUS successful-ok\n"
                    " DISPLAY job-id\n DISPLAY job-state\n DISPLAY sides\n}\n");
        // The socket's path stands where a host name would, so its slashes must be encoded:
        // /tmp/x/cups.sock becomes %2Ftmp%2Fx%2Fcups.sock.
        const QString uri = "ipp://" + QString::fromLatin1(QUrl::toPercentEncoding(socket())) + "/printers/" + queue;
        QList<Job> out;
        const QStringList lines = tool("ipptool", {"-c", uri, test}).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList f = line.split(',');
            bool ok = false;
            // Lines that do not begin with a number, such as the column headings, are dropped
            // here. "7,completed,one-sided" becomes job 7 with those two texts.
            const int id = f.value(0).toInt(&ok);
            if (ok)
                out << Job{id, f.value(1), f.value(2)};
        }
        return out;
    }
    // Waits until the queue holds count jobs, all completed.
    QList<Job> waitForCompleted(const QString& queue, int count, int ms = 30000) const
    {
        QElapsedTimer t;
        t.start();
        QList<Job> j;
        while (t.elapsed() < ms) {
            j = jobs(queue);
            bool done = j.size() >= count;
            for (const Job& job : j)
                done = done && job.state == QLatin1String("completed");
            if (done)
                break;
            QThread::msleep(100);
        }
        return j;
    }

private:
    // Replaces the file's content. The file is closed on return, so a tool started next reads it
    // whole.
    static void write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    // Letter and one-sided are the defaults, so A4 or duplex in a job has to come from the
    // program's request. The cupsFilter line takes PDF as it is, without conversion. Sizes are in
    // points: A4 is 595 by 842, and its printable area leaves 12 at the sides and 14 at top and
    // bottom.
    static constexpr const char* kPpd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TELMORA.PPD\"\n*Manufacturer: \"Test\"\n"
        "*Product: \"(File queue)\"\n*ModelName: \"File queue\"\n*ShortNickName: \"File queue\"\n"
        "*NickName: \"File queue\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
        "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsVersion: 2.4\n*cupsFilter: \"application/pdf 0 -\"\n"
        "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Letter\n"
        "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
        "*DefaultPageRegion: Letter\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
        "*DefaultImageableArea: Letter\n*ImageableArea A4/A4: \"12 14 583 828\"\n"
        "*ImageableArea Letter/US Letter: \"12 12 600 780\"\n*DefaultPaperDimension: Letter\n"
        "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/US Letter: \"612 792\"\n"
        "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n*DefaultDuplex: None\n"
        "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
        "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
        "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n*CloseUI: *Duplex\n"
        "*DefaultResolution: 600dpi\n*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";

    // Declared before m_cupsd and therefore destroyed after it: the folder is removed once the
    // scheduler using it has gone.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_ready = false;
};

} // namespace testenv
