// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end on Wayland: the real game as a native client of headless sway, played with a
// virtual pointer (moved by sway: swaymsg seat - cursor) and a virtual keyboard (wtype), checked
// from screenshots (grim), sway's window tree, the game's protocol log (WAYLAND_DEBUG) and the
// records file; then under headless mutter, GNOME's compositor, where Qt draws the frame itself.
// The compositors and the game run as the user nobody, with a runtime folder of their own: sway
// refuses root.

#include "FileHelpers.h"
#include "GamePixels.h"
#include "RecordsTables.h"
#include "Shapes.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

using namespace vuklan;

namespace {
// The design's pixel places, from the client area's top-left corner. The pointer goes to a
// square's centre; sway draws the pointer into the screenshots, so a square's colour is read
// near its top-left corner, above and left of the pointer's arrow.
QPoint squareSample(int square) {
    return squareCentre(square) - QPoint(6, 6);
}
QPoint previewSample(int cell) {
    return previewCentre(cell) - QPoint(6, 6);
}

// What differs between the releases: libwayland writes an object in WAYLAND_DEBUG's log as
// interface@id before 1.23 (Debian 12) and as interface#id since (Debian 13); a pattern for one,
// with the id captured with it.
QString objectPattern(const char* interface) {
    return QStringLiteral(R"(%1[@#]\d+)").arg(QLatin1String(interface));
}
// sway names the virtual keyboard that wtype adds "virtual keyboard" before 1.10 (Debian 12),
// "wlr_virtual_keyboard_v1" since (Debian 13).
bool hasVirtualKeyboard(const QString& seats) {
    return seats.contains(QLatin1String("\"virtual keyboard\"")) ||
           seats.contains(QLatin1String("\"wlr_virtual_keyboard_v1\""));
}

// Activation tokens that the game asked for with no input event's serial, in a stretch of its
// protocol log: those it asks for to be marked as wanting attention. (Qt asks for its own with
// the last serial, which the compositor refuses.)
int tokensWithoutSerial(const QString& log) {
    static const QRegularExpression created(QStringLiteral(R"(get_activation_token\(new id (%1)\))")
                                                .arg(objectPattern("xdg_activation_token_v1")));
    int count = 0;
    for (const QRegularExpressionMatch& m : created.globalMatch(log)) {
        const QString token = m.captured(1);
        const qsizetype commit = log.indexOf(token + QStringLiteral(".commit()"), m.capturedEnd());
        const qsizetype serial =
            log.indexOf(token + QStringLiteral(".set_serial("), m.capturedEnd());
        count += serial < 0 || (commit >= 0 && serial > commit);
    }
    return count;
}

bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A window of the game in sway's tree: its client area on the screen.
struct View {
    QRect area;
    bool focused = false;
    bool urgent = false;
};

// The user the compositors and the game run as, and the folders that user owns.
struct Nobody {
    uid_t uid = getuid();
    gid_t gid = getgid();
    bool switching = false;

    Nobody() {
        if (getuid() != 0)
            return; // already unprivileged: run everything as ourselves
        const passwd* user = getpwnam("nobody");
        if (user == nullptr)
            return;
        uid = user->pw_uid;
        gid = user->pw_gid;
        switching = true;
    }
    // The command line that runs program as that user.
    QStringList command(const QString& program, const QStringList& args) const {
        if (!switching)
            return QStringList{program} + args;
        return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                           QStringLiteral("--regid=%1").arg(gid), QStringLiteral("--clear-groups"),
                           program} +
               args;
    }
    bool own(const QString& path) const {
        return !switching || ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
    }
};

// The player's pointer and keyboard under mutter, which has no protocol for virtual input
// devices: a session of its remote desktop service, on the session bus. The pointer is moved by
// steps from the screen's top-left corner, where it is first pushed.
class MutterInput {
public:
    bool open(const QString& busAddress) {
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("vuklan-mutter-input")));
        QDBusInterface service(QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                               QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                               QStringLiteral("org.gnome.Mutter.RemoteDesktop"), *bus_);
        const QDBusReply<QDBusObjectPath> session = service.call(QStringLiteral("CreateSession"));
        if (!session.isValid()) {
            qWarning() << session.error();
            return false;
        }
        session_ = std::make_unique<QDBusInterface>(
            QStringLiteral("org.gnome.Mutter.RemoteDesktop"), session.value().path(),
            QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), *bus_);
        return call("Start") && call("NotifyPointerMotionRelative", -5000.0, -5000.0);
    }
    ~MutterInput() {
        if (session_)
            call("Stop");
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("vuklan-mutter-input"));
    }
    MutterInput() = default;
    MutterInput(const MutterInput&) = delete;
    MutterInput& operator=(const MutterInput&) = delete;

    void moveTo(QPoint p) {
        // Entering a window gives the client no motion: the pointer arrives from a pixel away.
        for (QPoint to : {p + QPoint(1, 1), p}) {
            call("NotifyPointerMotionRelative", double(to.x() - at_.x()), double(to.y() - at_.y()));
            at_ = to;
            QTest::qWait(50);
        }
    }
    QPoint at() const { return at_; }
    // A quick click, as a tool or a brisk player makes it: the release follows the press
    // before the game has answered the press.
    void click() {
        constexpr int kLeftButton = 0x110; // BTN_LEFT
        call("NotifyPointerButton", kLeftButton, true);
        call("NotifyPointerButton", kLeftButton, false);
        QTest::qWait(50);
    }
    // Letters and digits of the US layout, and X keysyms.
    void type(const QString& text) {
        for (QChar c : text)
            key(c.unicode());
    }
    void key(uint keysym, uint modifier = 0) {
        if (modifier != 0)
            call("NotifyKeyboardKeysym", modifier, true);
        call("NotifyKeyboardKeysym", keysym, true);
        call("NotifyKeyboardKeysym", keysym, false);
        if (modifier != 0)
            call("NotifyKeyboardKeysym", modifier, false);
        QTest::qWait(50);
    }

private:
    template <typename... Args> bool call(const char* method, Args... args) {
        const QDBusMessage reply =
            session_->call(QLatin1String(method), QVariant::fromValue(args)...);
        if (reply.type() == QDBusMessage::ErrorMessage)
            qWarning() << method << reply.errorMessage();
        return reply.type() != QDBusMessage::ErrorMessage;
    }

    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<QDBusInterface> session_;
    QPoint at_;
};
} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void startsNatively();
    void markTurnAndPlace();
    void shortcutStartsANewGame();
    void giveUpWithACyrillicName();
    void secondStartComesToFront();
    void refusedTokenMarksTheWindow();
    void secondStartGoesToTheOpenBox();
    void quitByShortcut();
    void wholeUnderMutter();
    void nameBoxKeepsTheKeyboardUnderMutter();
    void boxStaysWithThePlayerUnderMutter();

private:
    // A session of mutter, GNOME's compositor, with a session bus of its own that this test may
    // use too, and the remote desktop input on it; the game started in it, in the folder.
    struct Mutter {
        QProcess bus, mutter, game;
        MutterInput input;
        QString gameLog;
        QByteArray records; // as the game found them: ten results of 100
        QString recordsFile;
        QString main;      // the main window's surface
        QPoint mainClient; // where its client area is, in the pointer's steps
    };
    // In a game folder of its own.
    void startMutter(Mutter& session, const char* gameFolder);
    void stopMutter(Mutter& session);
    // The surface of the game's window with that title (the last one so titled), from its
    // protocol log; with its xdg_toplevel and xdg_surface, where asked for.
    static QString surfaceTitled(const QString& logFile, const QString& title,
                                 QString* toplevel = nullptr, QString* xdgSurface = nullptr);
    QString mutterSurface(const Mutter& session, const QString& title, QString* toplevel = nullptr,
                          QString* xdgSurface = nullptr) const;
    // The pointer's place in the game's surface it is over (lastPointerSurface_), or none.
    std::optional<QPoint> mutterPointerOn(const Mutter& session) const;
    // Where the surface's top-left corner is, in the pointer's steps: the pointer sweeps the
    // screen until it is over the surface.
    std::optional<QPoint> mutterLocate(Mutter& session, const QString& surface);
    // Qt 6.8 tells the compositor which windows are modal (xdg_dialog_v1.set_modal), where it
    // offers that (mutter 48); mutter then keeps the input from the window that the box blocks.
    bool compositorKnowsModal(const Mutter& session) const;
    // A records file of ten results of 100 in a game folder of its own, for nobody.
    QByteArray mutterGameFolder(const char* name);
    mutable QString lastPointerSurface_;
    QProcessEnvironment baseEnvironment() const;
    // Starts program as nobody, in the sway session unless env says otherwise.
    void start(QProcess& process, const QString& program, const QStringList& args = {},
               const QProcessEnvironment& env = {});
    void stop(QProcess& process);
    QProcessEnvironment swayEnvironment() const;
    QString run(const QString& program, const QStringList& args) const;
    QString swaymsg(const QStringList& args) const { return run(QStringLiteral("swaymsg"), args); }
    void wtype(const QStringList& args) const { run(QStringLiteral("wtype"), args); }
    void startGame(QProcess& game, const QString& folder, const QString& log,
                   const QStringList& extra = {});
    // A window of the game by its title (any, if empty) and process (any, if 0); the focused
    // one of them, if asked for.
    std::optional<View> findView(const QString& title, qint64 pid = 0, bool focused = false) const;
    QImage shot() const;
    QColor pixel(QPoint p) const { return shot().pixelColor(p); }
    // The pointer to a place on the screen. Entering a window gives the client no motion, so
    // the pointer always arrives from one pixel away.
    void pointAt(QPoint g) {
        for (QPoint at : {g + QPoint(1, 1), g})
            swaymsg(
                {"seat", "-", "cursor", "set", QString::number(at.x()), QString::number(at.y())});
    }
    void moveTo(QPoint p) { pointAt(main_.area.topLeft() + p); }
    // Each click is one of its own, past the double-click time.
    void click(int button = 1) {
        if (lastClick_.isValid() && lastClick_.elapsed() < 600)
            QTest::qWait(600 - int(lastClick_.elapsed()));
        lastClick_.start();
        const QString name = QStringLiteral("button%1").arg(button);
        swaymsg({"seat", "-", "cursor", "press", name});
        swaymsg({"seat", "-", "cursor", "release", name});
    }
    // A line to the seat, and its answer.
    QByteArray askSeat(const char* line) {
        seat_.write(line);
        return seat_.waitForReadyRead(5000) ? seat_.readLine().trimmed() : QByteArray();
    }
    // A token as a launcher gets one: from a click into the launcher's window, which then stays
    // open until closeLauncher().
    QByteArray launcherToken() {
        if (askSeat("launcher\n") != "shown")
            return {};
        // sway's tree has the launcher's window in the corner at once, but the pointer finds
        // it there only once sway has shown it so, which may wait for the other clients' frames
        // (the box's, with the box open): a click before that goes to what lies below.
        if (!waitFor([&] {
                pointAt(QPoint(20, 20));
                return askSeat("pointer\n") == "in";
            }))
            return {};
        click(1);
        return askSeat("token\n");
    }
    bool closeLauncher() { return askSeat("close\n") == "closed"; }
    QList<QPoint> blueCells(bool preview) const;
    QString log() const { return QString::fromUtf8(readFile(work_->filePath("game.log"))); }
    QString folder(const char* name) const { return work_->filePath(QLatin1String(name)); }
    QByteArray recordsBytes() const {
        return readFile(QDir(folder("game")).filePath(QStringLiteral("result.vuk")));
    }

    Nobody nobody_;
    std::unique_ptr<QTemporaryDir> work_;
    QString runtime_;
    QProcess sway_;
    QProcess seat_;  // the virtual pointer, and the launcher's tokens
    QProcess wtype_; // one long-lived wtype keeps a keyboard in the seat
    QProcess game_;
    QString gameBinary_; // copies that nobody can run, wherever the build tree is
    QString seatBinary_;
    QString waylandDisplay_;
    QString swaySocket_;
    View main_;
    QElapsedTimer lastClick_;
};

QProcessEnvironment TestWayland::baseEnvironment() const {
    // A clean environment: nothing of this test's own display settings reaches the game.
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("LANG", "C.UTF-8");
    env.insert("HOME", runtime_);
    env.insert("XDG_RUNTIME_DIR", runtime_);
    return env;
}

QProcessEnvironment TestWayland::swayEnvironment() const {
    QProcessEnvironment env = baseEnvironment();
    env.insert("WAYLAND_DISPLAY", waylandDisplay_);
    env.insert("SWAYSOCK", swaySocket_);
    env.insert("XDG_SESSION_TYPE", "wayland");
    return env;
}

void TestWayland::start(QProcess& process, const QString& program, const QStringList& args,
                        const QProcessEnvironment& env) {
    const QStringList command = nobody_.command(program, args);
    process.setProcessEnvironment(env.isEmpty() ? swayEnvironment() : env);
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.start();
    QVERIFY2(process.waitForStarted(), qPrintable(program));
}

void TestWayland::stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString TestWayland::run(const QString& program, const QStringList& args) const {
    QProcess p;
    const QStringList command = nobody_.command(program, args);
    p.setProcessEnvironment(swayEnvironment());
    p.start(command.first(), command.mid(1));
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void TestWayland::initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("VUKLAN_BIN"), "VUKLAN_BIN names the game binary");
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    work_->setAutoRemove(false);
    qWarning() << "WORK" << work_->path();
    QFile::setPermissions(work_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    runtime_ = folder("run");
    QVERIFY(QDir().mkdir(runtime_));
    QFile::setPermissions(runtime_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(nobody_.own(runtime_));
    // The build tree may lie in a folder that only root can enter (a clone in /root).
    gameBinary_ = folder("vuklan");
    seatBinary_ = folder("wayland_seat");
    QVERIFY(QFile::copy(qEnvironmentVariable("VUKLAN_BIN"), gameBinary_));
    // With the module that the game loads on Wayland, which it finds beside itself.
    QVERIFY(
        QFile::copy(qEnvironmentVariable("VUKLAN_WAYLAND_MODULE"), folder("vuklan-wayland.so")));
    QVERIFY(QFile::copy(qEnvironmentVariable("VUKLAN_SEAT"), seatBinary_));
    QImage picture(400, 360, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    for (const char* name : {"game", "other"}) {
        QVERIFY(QDir().mkdir(folder(name)));
        const QString jpeg = QDir(folder(name)).filePath(QStringLiteral("fonvuk.jpg"));
        QVERIFY(picture.save(jpeg, "JPG", 95));
        QVERIFY(nobody_.own(folder(name)) && nobody_.own(jpeg));
    }

    // sway headless: no real outputs or input devices; windows of the game float, as the README
    // advises; a window that asks with a valid token gets the focus.
    const QString config = QDir(runtime_).filePath(QStringLiteral("sway.conf"));
    QVERIFY(writeFile(config, "output HEADLESS-1 resolution 1024x768 position 0 0\n"
                              "xwayland disable\n"
                              "focus_on_window_activation focus\n"
                              "for_window [app_id=\"org.vuklan.Vuklan\"] floating enable\n"
                              "for_window [app_id=\"org.vuklan.TestLauncher\"] floating enable, "
                              "move position 0 0\n"
                              "default_border none\n"
                              "default_floating_border none\n"));
    QProcessEnvironment env = baseEnvironment();
    env.insert("WLR_BACKENDS", "headless");
    env.insert("WLR_RENDERER", "pixman");
    env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    sway_.setStandardErrorFile(folder("sway.log"));
    start(sway_, QStringLiteral("sway"), {"-c", config}, env);
    QVERIFY2(waitFor([&] {
                 const QDir dir(runtime_);
                 const QStringList sockets = dir.entryList({"wayland-?"}, QDir::System);
                 const QStringList ipc = dir.entryList({"sway-ipc.*.sock"}, QDir::System);
                 if (sockets.isEmpty() || ipc.isEmpty())
                     return false;
                 waylandDisplay_ = sockets.first();
                 swaySocket_ = dir.filePath(ipc.first());
                 return true;
             }),
             "sway did not come up (see sway.log)");

    start(seat_, seatBinary_);
    QVERIFY(seat_.waitForReadyRead(5000));
    QCOMPARE(seat_.readLine().trimmed(), QByteArray("ready"));
    start(wtype_, QStringLiteral("wtype"), {"-s", "600000"});
    QVERIFY(waitFor([&] { return hasVirtualKeyboard(swaymsg({"-t", "get_seats"})); }));

    startGame(game_, folder("game"), folder("game.log"));
}

void TestWayland::cleanupTestCase() {
    for (QProcess* process : {&game_, &wtype_, &seat_, &sway_})
        stop(*process);
    work_.reset();
}

void TestWayland::startGame(QProcess& game, const QString& dir, const QString& logFile,
                            const QStringList& extra) {
    // Qt finds the session's type by itself: no QT_QPA_PLATFORM, no DISPLAY.
    QProcessEnvironment env = swayEnvironment();
    env.insert("WAYLAND_DEBUG", "1");
    for (const QString& setting : extra)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    game.setWorkingDirectory(dir);
    game.setStandardErrorFile(logFile);
    start(game, gameBinary_, {}, env);
    if (&game != &game_)
        return;
    QVERIFY(waitFor([&] {
        const std::optional<View> view = findView(QStringLiteral("Вуклан"), game_.processId());
        if (view)
            main_ = *view;
        return view && pixel(main_.area.topLeft() + kFieldTopLeftLine).lightness() < 60 &&
               isWhite(pixel(main_.area.topLeft() + squareSample(0)));
    }));
}

std::optional<View> TestWayland::findView(const QString& title, qint64 pid, bool focused) const {
    const QJsonObject root =
        QJsonDocument::fromJson(swaymsg({"-t", "get_tree", "-r"}).toUtf8()).object();
    std::optional<View> found;
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node["app_id"].toString() == QLatin1String("org.vuklan.Vuklan") &&
            (title.isEmpty() || node["name"].toString() == title) &&
            (pid == 0 || node["pid"].toInteger() == pid) &&
            (!focused || node["focused"].toBool())) {
            const QJsonObject r = node["rect"].toObject();
            const QJsonObject w = node["window_rect"].toObject();
            found = View{QRect(r["x"].toInt() + w["x"].toInt(), r["y"].toInt() + w["y"].toInt(),
                               w["width"].toInt(), w["height"].toInt()),
                         node["focused"].toBool(), node["urgent"].toBool()};
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node[QLatin1String(children)].toArray())
                walk(child.toObject());
    };
    walk(root);
    return found;
}

QImage TestWayland::shot() const {
    QProcess grim;
    const QStringList command = nobody_.command(QStringLiteral("grim"), {"-t", "ppm", "-"});
    grim.setProcessEnvironment(swayEnvironment());
    grim.start(command.first(), command.mid(1));
    grim.waitForFinished(10000);
    return QImage::fromData(grim.readAllStandardOutput(), "PPM");
}

QList<QPoint> TestWayland::blueCells(bool preview) const {
    return blueCellsIn(shot(), main_.area.topLeft(), preview,
                       preview ? previewSample : squareSample);
}

void TestWayland::startsNatively() {
    // A native client of the compositor, with the desktop entry's app id, at the designed size.
    QVERIFY(log().contains(QStringLiteral("xdg_wm_base")));
    QVERIFY(log().contains(QStringLiteral("set_app_id(\"org.vuklan.Vuklan\")")));
    QCOMPARE(main_.area.size(), kClientSize);
    // The activation's Wayland module is loaded as the game starts, before any box asks for it.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(game_.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(maps.readAll().contains("/vuklan-wayland.so"));
    const QImage image = shot().copy(main_.area);
    QVERIFY(isPicture(image.pixelColor(kMargin)));
    for (int square : {0, 9, 45, 90, 99})
        QVERIFY(isWhite(image.pixelColor(squareSample(square))));
    QCOMPARE(image.pixelColor(kBehindPreviewCaption), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(image.pixelColor(kCreditsInsideFocusRing), QColor(0xE0, 0xE0, 0xE0));
    for (QPoint border : {kFieldTopLeftLine, kFieldBottomRightLine, kCreditsBottomRightLine})
        QVERIFY(image.pixelColor(border).lightness() < 60);
    const QList<QPoint> preview = blueCells(true);
    QVERIFY(preview.size() >= 1 && preview.size() <= 5);
}

void TestWayland::markTurnAndPlace() {
    const QList<QPoint> dealt = normalised(blueCells(true));
    moveTo(squareCentre(44));
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty(); }));
    const QList<QPoint> marked = blueCells(false);
    QCOMPARE(normalised(marked), dealt);

    // A turn repaints the preview; the marks follow at the pointer's next move.
    click(3);
    QTest::qWait(200);
    const QList<QPoint> turned = normalised(blueCells(true));
    moveTo(squareCentre(44) + QPoint(1, 1));
    QVERIFY(waitFor([&] { return normalised(blueCells(false)) == turned; }));
    const QList<QPoint> placed = blueCells(false);

    // A placement opens the marked squares: the picture shows through.
    click(1);
    QVERIFY(waitFor([&] {
        const QPoint c = placed.first();
        return isPicture(pixel(main_.area.topLeft() + squareSample(c.y() * 10 + c.x())));
    }));
    for (QPoint c : placed)
        QVERIFY(isPicture(pixel(main_.area.topLeft() + squareSample(c.y() * 10 + c.x()))));
    QVERIFY(isWhite(pixel(main_.area.topLeft() + squareSample(0))));
}

void TestWayland::shortcutStartsANewGame() {
    // Ctrl+N, through the compositor's keyboard: the field is closed again.
    const auto openSquares = [&] {
        const QImage image = shot();
        int open = 0;
        for (int i = 0; i < 100; ++i)
            open += isPicture(image.pixelColor(main_.area.topLeft() + squareSample(i)));
        return open;
    };
    QVERIFY(openSquares() > 0);
    wtype({"-M", "ctrl", "n", "-m", "ctrl"});
    QVERIFY(waitFor([&] { return openSquares() == 0; }));
}

void TestWayland::giveUpWithACyrillicName() {
    // Ten results of 100: any result enters at the top.
    const QList<QByteArray> lines = allHundredsLines();
    const QString records = QDir(folder("game")).filePath(QStringLiteral("result.vuk"));
    QVERIFY(writeFile(records, crlfLines(lines)));
    QVERIFY(nobody_.own(records));

    moveTo(squareCentre(44));
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty(); }));
    const qsizetype opened = blueCells(false).size();
    click(1);
    QTest::qWait(200);
    moveTo(kGiveUp);
    click(1);
    QVERIFY(waitFor([&] { return bool(findView(QStringLiteral("Vuklan"))); }));

    // The input box is a child of a window of the game, not a window of its own.
    static const QRegularExpression toplevel(
        QStringLiteral(R"(get_toplevel\(new id (%1)\))").arg(objectPattern("xdg_toplevel")));
    QStringList toplevels;
    for (const QRegularExpressionMatch& m : toplevel.globalMatch(log()))
        toplevels << m.captured(1);
    QVERIFY(toplevels.size() >= 3); // the main window, the records window, the box
    const QString box = toplevels.last();
    static const QRegularExpression parent(
        QStringLiteral(R"((%1)\.set_parent\((%1)\))").arg(objectPattern("xdg_toplevel")));
    QStringList parents;
    for (const QRegularExpressionMatch& m : parent.globalMatch(log()))
        if (m.captured(1) == box)
            parents << m.captured(2);
    QVERIFY2(!parents.isEmpty(), "the box has no parent window");
    QVERIFY(toplevels.mid(0, toplevels.size() - 1).contains(parents.last()));

    // A click on the main window leaves the keyboard with the box; the name is typed through
    // the compositor's keyboard, Cyrillic letters included.
    moveTo(kMargin);
    click(1);
    QTest::qWait(200);
    wtype({"Вася"});
    wtype({"-k", "Return"});
    std::optional<View> recordsWindow;
    QVERIFY(waitFor([&] {
        return !findView(QStringLiteral("Vuklan")) &&
               bool(recordsWindow = findView(QStringLiteral("Лучшие результаты")));
    }));
    // The click on the main window raised it over the records window: the player brings that
    // back to the front and closes it with its OK button.
    swaymsg({"[title=\"Лучшие результаты\"]", "focus"});
    QTest::qWait(200);
    pointAt(recordsWindow->area.topLeft() + kRecordsOk);
    click(1);
    QVERIFY(waitFor([&] { return !findView(QStringLiteral("Лучшие результаты")); }));

    // The name in Windows-1251 at the top, with the squares left closed.
    QList<QByteArray> expected = lines;
    expected.insert(0, "\xC2\xE0\xF1\xFF"); // "Вася"
    expected.removeAt(10);
    expected.insert(10, QByteArray::number(100 - opened));
    expected.removeLast();
    QVERIFY2(waitFor([&] { return recordsBytes() == crlfLines(expected); }),
             recordsBytes().toHex(' ').constData());
}

void TestWayland::secondStartComesToFront() {
    // Another game takes the focus.
    QProcess other;
    startGame(other, folder("other"), folder("other.log"));
    QVERIFY(waitFor([&] {
        const std::optional<View> view = findView(QStringLiteral("Вуклан"), other.processId());
        return view && view->focused;
    }));
    QVERIFY(!findView(QStringLiteral("Вуклан"), game_.processId())->focused);

    // A second start in the first game's folder, with a token as a launcher gets one: from the
    // click that starts it.
    const QByteArray token = launcherToken();
    QVERIFY(!token.isEmpty());
    const qsizetype logBefore = log().size();
    QProcess second;
    startGame(second, folder("game"), folder("second.log"),
              {QStringLiteral("XDG_ACTIVATION_TOKEN=") + QString::fromLatin1(token)});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitFor([&] {
        const std::optional<View> view = findView(QString(), game_.processId(), true);
        return view && view->focused;
    }));
    QVERIFY(log().contains(
        QRegularExpression(QStringLiteral(R"(\.activate\("%1", %2\))")
                               .arg(QRegularExpression::escape(QString::fromLatin1(token)),
                                    objectPattern("wl_surface")))));
    // The launcher's token did it: the game asked for no token of its own to be marked with.
    QTest::qWait(700);
    QCOMPARE(tokensWithoutSerial(log().mid(logBefore)), 0);
    QVERIFY(closeLauncher());
    stop(other);
}

void TestWayland::refusedTokenMarksTheWindow() {
    QProcess other;
    startGame(other, folder("other"), folder("other.log"));
    QVERIFY(waitFor([&] { return bool(findView(QString(), other.processId(), true)); }));
    // A window that asks for the focus is now only marked as urgent.
    swaymsg({"focus_on_window_activation", "urgent"});
    const qsizetype logBefore = log().size();
    QProcess second;
    startGame(second, folder("game"), folder("second.log"),
              {QStringLiteral("XDG_ACTIVATION_TOKEN=not-a-token")});
    QVERIFY(second.waitForFinished(5000));
    QVERIFY(waitFor([&] {
        const std::optional<View> view = findView(QStringLiteral("Вуклан"), game_.processId());
        return view && view->urgent;
    }));
    QCOMPARE(tokensWithoutSerial(log().mid(logBefore)), 1);
    swaymsg({"focus_on_window_activation", "focus"});
    stop(other);
}

void TestWayland::secondStartGoesToTheOpenBox() {
    // With a box open (the help, F1), the box is what the player needs: a second start's token
    // goes to it, and where the compositor only marks the window it asks for, the box is marked,
    // not the main window it blocks.
    wtype({"-k", "F1"});
    QVERIFY(
        waitFor([&] { return bool(findView(QStringLiteral("Vuklan"), game_.processId(), true)); }));
    const QString box = surfaceTitled(folder("game.log"), QStringLiteral("Vuklan"));
    QVERIFY(!box.isEmpty());
    QProcess other;
    startGame(other, folder("other"), folder("other.log"));
    auto stopOther = qScopeGuard([&] { stop(other); });
    QVERIFY(waitFor([&] { return bool(findView(QString(), other.processId(), true)); }));

    const QByteArray token = launcherToken();
    QVERIFY(!token.isEmpty());
    QProcess second;
    startGame(second, folder("game"), folder("second.log"),
              {QStringLiteral("XDG_ACTIVATION_TOKEN=") + QString::fromLatin1(token)});
    QVERIFY(second.waitForFinished(5000));
    QVERIFY(
        waitFor([&] { return bool(findView(QStringLiteral("Vuklan"), game_.processId(), true)); }));
    QVERIFY(log().contains(
        QStringLiteral(".activate(\"%1\", %2)").arg(QString::fromLatin1(token), box)));
    QVERIFY(closeLauncher());

    swaymsg({QStringLiteral("[pid=%1]").arg(other.processId()), "focus"});
    QVERIFY(waitFor([&] { return bool(findView(QString(), other.processId(), true)); }));
    swaymsg({"focus_on_window_activation", "urgent"});
    QProcess refused;
    startGame(refused, folder("game"), folder("second.log"),
              {QStringLiteral("XDG_ACTIVATION_TOKEN=not-a-token")});
    QVERIFY(refused.waitForFinished(5000));
    QVERIFY(waitFor([&] {
        const std::optional<View> view = findView(QStringLiteral("Vuklan"), game_.processId());
        return view && view->urgent;
    }));
    QVERIFY(!findView(QStringLiteral("Вуклан"), game_.processId())->urgent);
    swaymsg({"focus_on_window_activation", "focus"});

    // The player comes back and closes the box.
    swaymsg({"[title=\"^Vuklan$\"]", "focus"});
    QVERIFY(
        waitFor([&] { return bool(findView(QStringLiteral("Vuklan"), game_.processId(), true)); }));
    wtype({"-k", "Return"});
    QVERIFY(waitFor([&] { return !findView(QStringLiteral("Vuklan"), game_.processId()); }));
}

void TestWayland::quitByShortcut() {
    wtype({"-M", "ctrl", "q", "-m", "ctrl"});
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
}

void TestWayland::wholeUnderMutter() {
    // mutter draws no frames: Qt draws its own title bar and borders around the client area.
    // The window, frame included, is held to the maximum that the game sends.
    QProcess bus, mutter, game;
    bus.setStandardErrorFile(folder("bus.log"));
    start(bus, QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"},
          baseEnvironment());
    QVERIFY(bus.waitForReadyRead(5000));
    QProcessEnvironment env = baseEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine().trimmed()));
    mutter.setStandardErrorFile(folder("mutter.log"));
    start(mutter, QStringLiteral("mutter"),
          {"--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
           "--wayland-display", "vuklan-mutter"},
          env);
    QVERIFY(waitFor([&] { return QFile::exists(QDir(runtime_).filePath("vuklan-mutter")); }));

    env.insert("WAYLAND_DISPLAY", "vuklan-mutter");
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DEBUG", "1");
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(folder("other"));
    game.setStandardErrorFile(folder("mutter-game.log"));
    start(game, gameBinary_, {}, env);

    // The window's size as the compositor last configured it, and as the game then drew it.
    static const QRegularExpression configure(
        QStringLiteral(R"(%1\.configure\((\d+), (\d+), array\[4\]\))")
            .arg(objectPattern("xdg_toplevel")));
    static const QRegularExpression maximum(QStringLiteral(R"(set_max_size\((\d+), (\d+)\))"));
    static const QRegularExpression geometry(
        QStringLiteral(R"(set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\))"));
    const auto last = [&](const QRegularExpression& re) {
        QSize size;
        for (const QRegularExpressionMatch& m :
             re.globalMatch(QString::fromUtf8(readFile(folder("mutter-game.log")))))
            size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        return size;
    };
    // Up and active (state 4).
    QVERIFY(waitFor([&] { return last(configure).isValid(); }, 10000));
    QTest::qWait(300);
    // Qt's frame: 3 pixels at the sides and the bottom, a title bar of 30 above. The client
    // area inside it stays 338 x 315.
    const QSize frame(3 + 3, 30 + 3);
    QCOMPARE(last(configure), kClientSize + frame);
    QCOMPARE(last(geometry), kClientSize + frame);
    // The maximum sent is the client area and the frame, counted once (Qt 6.8 adds the frame
    // itself, Qt 6.4 leaves it to the game).
    QCOMPARE(last(maximum), kClientSize + frame);

    for (QProcess* process : {&game, &mutter, &bus})
        stop(*process);
}

void TestWayland::startMutter(Mutter& session, const char* gameFolder) {
    session.records = mutterGameFolder(gameFolder);
    session.recordsFile = QDir(folder(gameFolder)).filePath(QStringLiteral("result.vuk"));
    // Root (this test) and nobody (mutter and the game) share the bus.
    const QString config = QDir(runtime_).filePath(QStringLiteral("bus.conf"));
    const QString socket = QDir(runtime_).filePath(QStringLiteral("mutter-bus"));
    QVERIFY(writeFile(
        config,
        "<busconfig><type>session</type><listen>unix:path=" + QFile::encodeName(socket) +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow user=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n"));
    QVERIFY(nobody_.own(config));
    QFile::remove(socket);
    session.bus.setStandardErrorFile(folder("mutter-bus.log"));
    start(session.bus, QStringLiteral("dbus-daemon"),
          {"--config-file=" + config, "--nofork", "--print-address=1"}, baseEnvironment());
    QVERIFY(session.bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(session.bus.readLine().trimmed());
    QProcessEnvironment env = baseEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    session.mutter.setStandardErrorFile(folder("mutter-input.log"));
    QFile::remove(QDir(runtime_).filePath("vuklan-mutter-input"));
    start(session.mutter, QStringLiteral("mutter"),
          {"--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
           "--wayland-display", "vuklan-mutter-input"},
          env);
    QVERIFY(waitFor([&] { return QFile::exists(QDir(runtime_).filePath("vuklan-mutter-input")); }));
    QVERIFY(waitFor([&] { return session.input.open(address); }));

    env.insert("WAYLAND_DISPLAY", "vuklan-mutter-input");
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DEBUG", "1");
    session.gameLog = folder("mutter-input-game.log");
    session.game.setWorkingDirectory(folder(gameFolder));
    session.game.setStandardErrorFile(session.gameLog);
    start(session.game, gameBinary_, {}, env);
    QVERIFY(waitFor(
        [&] {
            return QString::fromUtf8(readFile(session.gameLog))
                .contains(QRegularExpression(objectPattern("xdg_toplevel")));
        },
        10000));
    QTest::qWait(500);
    // The keyboard comes into the seat with its first key.
    constexpr uint kShift = 0xffe1;
    session.input.key(kShift);
    QTest::qWait(500);
    session.main = mutterSurface(session, QStringLiteral("Вуклан"));
    QVERIFY(!session.main.isEmpty());
    const std::optional<QPoint> frame = mutterLocate(session, session.main);
    QVERIFY(frame);
    session.mainClient = *frame + QPoint(3, 30); // inside Qt's frame
}

void TestWayland::stopMutter(Mutter& session) {
    for (QProcess* process : {&session.game, &session.mutter, &session.bus})
        stop(*process);
}

QString TestWayland::mutterSurface(const Mutter& session, const QString& title, QString* toplevel,
                                   QString* xdgSurface) const {
    return surfaceTitled(session.gameLog, title, toplevel, xdgSurface);
}

QString TestWayland::surfaceTitled(const QString& logFile, const QString& title, QString* toplevel,
                                   QString* xdgSurface) {
    // The surface whose toplevel was given the title last.
    static const QRegularExpression created(QStringLiteral(
        R"re(get_xdg_surface\(new id (xdg_surface[@#]\d+), (wl_surface[@#]\d+)\)|(xdg_surface[@#]\d+)\.get_toplevel\(new id (xdg_toplevel[@#]\d+)\)|(xdg_toplevel[@#]\d+)\.set_title\("([^"]*)"\))re"));
    QMap<QString, QString> surfaceOfXdg, surfaceOfToplevel, xdgOfToplevel;
    QString found;
    for (const QRegularExpressionMatch& m :
         created.globalMatch(QString::fromUtf8(readFile(logFile)))) {
        if (!m.captured(1).isEmpty())
            surfaceOfXdg[m.captured(1)] = m.captured(2);
        else if (!m.captured(3).isEmpty()) {
            surfaceOfToplevel[m.captured(4)] = surfaceOfXdg.value(m.captured(3));
            xdgOfToplevel[m.captured(4)] = m.captured(3);
        } else if (m.captured(6) == title) {
            found = surfaceOfToplevel.value(m.captured(5));
            if (toplevel != nullptr)
                *toplevel = m.captured(5);
            if (xdgSurface != nullptr)
                *xdgSurface = xdgOfToplevel.value(m.captured(5));
        }
    }
    return found;
}

std::optional<QPoint> TestWayland::mutterPointerOn(const Mutter& session) const {
    // The pointer's place in the surface it last entered, as the game was told.
    static const QRegularExpression event(QStringLiteral(
        R"(wl_pointer[@#]\d+\.(?:enter\(\d+, (wl_surface[@#]\d+), |motion\(\d+, |(leave)\()(?:([\d.]+), ([\d.]+)\))?)"));
    std::optional<QPoint> at;
    QString surface;
    for (const QRegularExpressionMatch& m :
         event.globalMatch(QString::fromUtf8(readFile(session.gameLog)))) {
        if (!m.captured(2).isEmpty()) {
            at.reset();
            surface.clear();
            continue;
        }
        if (!m.captured(1).isEmpty())
            surface = m.captured(1);
        if (!m.captured(3).isEmpty())
            at = QPoint(qRound(m.captured(3).toDouble()), qRound(m.captured(4).toDouble()));
    }
    if (!at)
        return std::nullopt;
    lastPointerSurface_ = surface;
    return at;
}

std::optional<QPoint> TestWayland::mutterLocate(Mutter& session, const QString& surface) {
    std::optional<QPoint> in;
    int step = 0;
    const bool found = waitFor(
        [&] {
            session.input.moveTo(QPoint(50 + 100 * (step % 10), 50 + 100 * (step / 10 % 7)));
            ++step;
            in = mutterPointerOn(session);
            return in && lastPointerSurface_ == surface;
        },
        30000);
    return found ? std::optional<QPoint>(session.input.at() - *in) : std::nullopt;
}

bool TestWayland::compositorKnowsModal(const Mutter& session) const {
    static const QRegularExpression modal(
        QStringLiteral(R"(%1\.set_modal\(\))").arg(objectPattern("xdg_dialog_v1")));
    return QString::fromUtf8(readFile(session.gameLog)).contains(modal);
}

QByteArray TestWayland::mutterGameFolder(const char* name) {
    const QDir dir(folder(name));
    QByteArray lines;
    for (int row = 0; row < 10; ++row)
        lines += "Player " + QByteArray::number(row) + "\r\n";
    for (int row = 0; row < 10; ++row)
        lines += "100\r\n";
    [&] {
        QVERIFY(QDir().mkpath(dir.path()));
        QVERIFY(
            QFile::copy(QDir(folder("game")).filePath("fonvuk.jpg"), dir.filePath("fonvuk.jpg")));
        QVERIFY(writeFile(dir.filePath("result.vuk"), lines));
        for (const QString& path :
             {dir.path(), dir.filePath("fonvuk.jpg"), dir.filePath("result.vuk")})
            QVERIFY(nobody_.own(path));
    }();
    return lines;
}

void TestWayland::nameBoxKeepsTheKeyboardUnderMutter() {
    // Under GNOME's compositor: the name box open, the player clicks the main window, and then
    // types the name. The box takes the keyboard back with that click behind it, and the name
    // reaches the records.
    Mutter session;
    auto stopAll = qScopeGuard([&] { stopMutter(session); });
    startMutter(session, "mutter");
    if (QTest::currentTestFailed())
        return;
    const QString& main = session.main;
    const QPoint client = session.mainClient;

    session.input.moveTo(client + kGiveUp);
    session.input.click();
    QVERIFY(waitFor([&] { return !mutterSurface(session, QStringLiteral("Vuklan")).isEmpty(); }));
    QTest::qWait(500);

    // The click on the main window, where no other window covers it. Where the compositor
    // knows the box to be modal, it keeps the pointer from the main window itself.
    const bool modal = compositorKnowsModal(session);
    session.input.moveTo(client + kMargin);
    QVERIFY(waitFor([&] {
        const std::optional<QPoint> at = mutterPointerOn(session);
        return modal ? !at : at == kMargin + QPoint(3, 30) && lastPointerSurface_ == main;
    }));
    const qsizetype logBefore = readFile(session.gameLog).size();
    session.input.click();
    QTest::qWait(500);
    session.input.type(QStringLiteral("gnome"));
    session.input.key(0xff0d); // Return

    const QByteArray expected =
        "gnome\r\n" + session.records.left(session.records.indexOf("Player 9"));
    QVERIFY2(waitFor([&] { return readFile(session.recordsFile).startsWith(expected); }),
             readFile(session.recordsFile).constData());
    if (modal)
        return;
    // The box asked for the keyboard with the serial of the click's press.
    const QString log = QString::fromUtf8(readFile(session.gameLog).mid(logBefore));
    static const QRegularExpression press(
        QStringLiteral(R"(wl_pointer[@#]\d+\.button\((\d+), \d+, 272, 1\))"));
    const QString serial = press.match(log).captured(1);
    QVERIFY(!serial.isEmpty());
    QVERIFY2(log.contains(QRegularExpression(
                 QStringLiteral(R"(\.set_serial\(%1, wl_seat[@#])").arg(serial))),
             qPrintable(log));
}

void TestWayland::boxStaysWithThePlayerUnderMutter() {
    // Qt draws the box's frame itself under mutter, with buttons to minimise and maximise it
    // whatever the box asks for. Neither takes the box from the player; nor does the
    // compositor's own key that minimises a window: a click on the main window brings the box
    // back. The name typed after all that reaches the records.
    Mutter session;
    auto stopAll = qScopeGuard([&] { stopMutter(session); });
    startMutter(session, "mutter-box");
    if (QTest::currentTestFailed())
        return;
    const QString& main = session.main;
    session.input.moveTo(session.mainClient + kGiveUp);
    session.input.click();
    QString toplevel, xdg;
    QVERIFY(waitFor([&] {
        return !mutterSurface(session, QStringLiteral("Vuklan"), &toplevel, &xdg).isEmpty();
    }));
    const QString box = mutterSurface(session, QStringLiteral("Vuklan"));
    QTest::qWait(500);
    const auto log = [&] { return QString::fromUtf8(readFile(session.gameLog)); };
    // The box's frame, and where the keyboard is.
    const auto boxSize = [&] {
        const QRegularExpression geometry(
            QRegularExpression::escape(xdg) +
            QStringLiteral(R"(\.set_window_geometry\(0, 0, (\d+), (\d+)\))"));
        QSize size;
        for (const QRegularExpressionMatch& m : geometry.globalMatch(log()))
            size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        return size;
    };
    const auto keyboardOn = [&] {
        static const QRegularExpression enter(
            QStringLiteral(R"(wl_keyboard[@#]\d+\.enter\(\d+, (wl_surface[@#]\d+), )"));
        QString on;
        for (const QRegularExpressionMatch& m : enter.globalMatch(log()))
            on = m.captured(1);
        return on;
    };
    const QSize size = boxSize();
    QVERIFY(size.isValid());
    QCOMPARE(keyboardOn(), box);
    const std::optional<QPoint> boxFrame = mutterLocate(session, box);
    QVERIFY(boxFrame);

    // The minimise button of Qt's frame, then the maximise button, at the right of its title.
    for (const int fromRight : {63, 40}) {
        const qsizetype before = log().size();
        session.input.moveTo(*boxFrame + QPoint(size.width() - fromRight, 15));
        session.input.click();
        QTest::qWait(800);
        const QString after = log().mid(before);
        QVERIFY2(after.contains(toplevel + (fromRight == 63 ? QStringLiteral(".set_minimized()")
                                                            : QStringLiteral(".set_maximized()"))),
                 qPrintable(after));
        QCOMPARE(boxSize(), size);
        QCOMPARE(keyboardOn(), box);
    }

    // mutter's own key minimises the box: the main window gets the keyboard. The player clicks
    // it, and the box is back with the keyboard. A box that the compositor knows to be modal
    // it does not minimise: the box keeps the keyboard.
    const bool modal = compositorKnowsModal(session);
    constexpr uint kSuper = 0xffeb;
    session.input.key('h', kSuper);
    QTest::qWait(modal ? 800 : 0);
    QVERIFY(waitFor([&] { return keyboardOn() == (modal ? box : main); }));
    QTest::qWait(300);
    QCOMPARE(keyboardOn(), modal ? box : main);
    session.input.moveTo(session.mainClient + kMargin);
    session.input.click();
    QVERIFY(waitFor([&] { return keyboardOn() == box; }));

    session.input.type(QStringLiteral("box"));
    session.input.key(0xff0d); // Return
    const QByteArray expected =
        "box\r\n" + session.records.left(session.records.indexOf("Player 9"));
    QVERIFY2(waitFor([&] { return readFile(session.recordsFile).startsWith(expected); }),
             readFile(session.recordsFile).constData());
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
