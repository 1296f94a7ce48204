// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end: the real game under Xvfb, driven by real pointer and keyboard events, checked
// from screenshots and from the records file it writes.

#include "FileHelpers.h"
#include "GamePixels.h"
#include "NotAFile.h"
#include "OtherUser.h"
#include "records/RecordsFile.h"
#include "RecordsTables.h"
#include "Shapes.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaMethod>
#include <QPolygon>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace vuklan;

namespace {
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(30);
    }
    return true;
}

// The X atom of that name, made where the server has none yet.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The startup notification messages that reach the root window, read as a desktop's launcher
// reads them: pieces of 20 bytes, the first of type _NET_STARTUP_INFO_BEGIN, ended by a zero.
class StartupMessages : public QAbstractNativeEventFilter {
public:
    StartupMessages() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        begin_ = atom(c, "_NET_STARTUP_INFO_BEGIN");
        more_ = atom(c, "_NET_STARTUP_INFO");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        const uint32_t mask =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        qApp->installNativeEventFilter(this);
    }
    ~StartupMessages() override { qApp->removeNativeEventFilter(this); }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 8 || (client->type != begin_ && client->type != more_))
            return false;
        if (client->type == begin_)
            partial_.clear();
        const char* data = reinterpret_cast<const char*>(client->data.data8);
        const qsizetype length = qsizetype(qstrnlen(data, 20));
        partial_.append(data, length);
        if (length < 20) {
            messages << partial_;
            partial_.clear();
        }
        return false;
    }

    QList<QByteArray> messages;

private:
    xcb_atom_t begin_ = XCB_ATOM_NONE;
    xcb_atom_t more_ = XCB_ATOM_NONE;
    QByteArray partial_;
};

struct Window {
    QString id;
    QRect geometry;
};

// The X server's time now, as a launcher reads it for the startup id of a start: the time of a
// property change on a window of its own.
uint32_t serverTime() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    uint32_t time = 0;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const bool property = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (property)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (property)
            break;
    }
    xcb_disconnect(c);
    return time;
}

// Up to length 32-bit values of a property of a window, as another client reads them.
QList<uint32_t> windowProperty(const QString& id, xcb_atom_t property, xcb_atom_t type,
                               uint32_t length) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(id.toUInt()), property, type, 0, length), nullptr);
    QList<uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    xcb_disconnect(c);
    return values;
}

// The window that the window's WM_TRANSIENT_FOR names: its owner, as the window manager reads it.
QString transientFor(const QString& id) {
    const QList<uint32_t> owner = windowProperty(id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    return owner.isEmpty() ? QString() : QString::number(owner.first());
}

// Whether the window asks for the player's attention with the urgency flag of its WM_HINTS,
// which only the program itself sets.
bool urgencyHint(const QString& id) {
    const QList<uint32_t> hints = windowProperty(id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
    return !hints.isEmpty() && (hints.first() & (1U << 8));
}
} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned();
    void markTurnAndPlace();
    void menuHighlight();
    void helpBox();
    void newGameSkipAndExit();
    void recordsOpenAndClose();
    void giveUpWithACyrillicName();
    void endingFromOutsideWritesRecords_data();
    void endingFromOutsideWritesRecords();
    void signalStormEndsTheGameNormally_data();
    void signalStormEndsTheGameNormally();
    void filesThatAreNotFilesNeverBlock();
    void minimisedBoxComesBack();
    void underAWindowManager();
    void darkDesktopTheme();
    void secondStartInTheFolder();
    void keyboardPlayAndShortcuts();
    void nextPlaceByKeyAndTheMark();
    void russianLettersUnderTwoLayouts_data();
    void russianLettersUnderTwoLayouts();
    void typedLevelIsNoPick();
    void doubleClickIsOneClick();
    void endedWhileTheNameIsAsked_data();
    void endedWhileTheNameIsAsked();
    void failingDiskKeepsTheRecords_data();
    void secondStartWithALaunchTime_data();
    void secondStartWithALaunchTime();
    void boxOfTheRecordsWindowStaysWithIt();
    void boxBehindAWindowComesBack();
    void failingDiskKeepsTheRecords();
    void stoppedGameIsNoHandover();
    void secondStartBringsBackAMinimisedGame();
    void lockRemovedWhileTheGameRuns();
    void readOnlyMountHandsOver();
    void folderWithoutWriteSaysWhyInTheLog();
    void floodAtTheDoorLeavesTheGameAnswering();
    void entrySurvivesAKill();
    void sizeHeldWithoutAWindowManager();
    void creditsNeverScroll();
    void returnOnTheRecordsButton();
    void playersFilesAndLinks_data();
    void playersFilesAndLinks();
    void folderDeletedUnderTheGame();
    void endedWhileAFailedWriteIsShown();

private:
    // Starts the game in the test's folder, or in another. A start whose log is turned on
    // (QT_LOGGING_RULES in its environment) keeps its standard error for the test to read.
    void startGame(const QStringList& environment = {}, const QString& folder = {});
    // Kills the game and starts it again under a window manager (openbox, or GNOME's mutter),
    // which runs until the test ends.
    void restartUnderAWindowManager(bool gnome = false, const QStringList& environment = {});
    std::optional<Window> findWindow(const QString& title) const;
    QImage shot() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    QColor pixel(QPoint p) const { return shot().pixelColor(main_.geometry.topLeft() + p); }
    void moveTo(QPoint p) {
        const QPoint g = main_.geometry.topLeft() + p;
        xdotool({"mousemove", QString::number(g.x()), QString::number(g.y())});
    }
    void clickAt(QPoint p, int button = 1) {
        moveTo(p);
        xdotool({"click", QString::number(button)});
    }
    QList<QPoint> blueCells(bool preview) const;
    // Waits for a window of the game with that title (a pattern) and gives it the keyboard.
    std::optional<Window> waitForWindow(const QString& title) {
        std::optional<Window> window;
        if (!waitFor([&] { return bool(window = findWindow(title)); }))
            return std::nullopt;
        QTest::qWait(200);
        xdotool({"windowfocus", "--sync", window->id});
        return window;
    }
    // The same for a box, titled "Vuklan".
    std::optional<Window> waitForBox() { return waitForWindow(QStringLiteral("^Vuklan$")); }
    // Gives every letter of the text that no key carries a spare key of its own, until cleanup.
    void bindLetters(const QString& text);
    // Types the text into the window with the keyboard, and reads back what its line edit holds.
    void typeText(const QString& text);
    QString typedText();
    // "Сдаюсь", the name typed into "Ваше имя", Return: done when the box has closed.
    void giveUpAs(const QString& name);
    // Clicks OK in the records window; done when the window has gone.
    void closeRecordsWindow();
    // Starts another copy of the game in the folder, its output with this test's.
    static void startAnother(QProcess& process, const QString& folder) {
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(qEnvironmentVariable("VUKLAN_BIN"), {});
    }
    // The text of the message box that the process logs it showed (its log on).
    static QString boxText(QProcess& process);
    // The environment of a game whose disk fails in the folder, as the failure says.
    static QStringList failingDisk(const QString& folder, const QStringList& failure) {
        return failure + QStringList{"LD_PRELOAD=" + qEnvironmentVariable("VUKLAN_FAILING_IO"),
                                     "VUKLAN_FAIL_DIR=" + folder,
                                     "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") +
                                         ":verify_asan_link_order=0"};
    }
    QByteArray recordsBytes() const {
        return readFile(dir_->filePath(QStringLiteral("result.vuk")));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess game_;
    QProcess wm_; // a window manager, for the tests that want one
    Window main_;
    QByteArray records_;
    QStringList boundKeys_; // the spare keycodes that bindLetters gave letters
};

void TestEndToEnd::initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("VUKLAN_BIN"), "VUKLAN_BIN names the game binary");
    QVERIFY2(!xdotool({"getmouselocation"}).isEmpty(), "xdotool needs an X server (xvfb-run)");
}

namespace {
// The tests are shared out among several runs of this program, each under an X server of its
// own, so that they run side by side: VUKLAN_E2E_SHARD=k/n runs every n-th test from the k-th on,
// counted in the order the class declares them.
bool inThisShard(const QMetaObject& tests) {
    const QString shard = qEnvironmentVariable("VUKLAN_E2E_SHARD");
    const int k = shard.section(QLatin1Char('/'), 0, 0).toInt();
    const int n = shard.section(QLatin1Char('/'), 1, 1).toInt();
    if (n <= 1)
        return true;
    static const QSet<QByteArray> fixture{"initTestCase", "cleanupTestCase", "init", "cleanup"};
    int ordinal = 0;
    for (int i = tests.methodOffset(); i < tests.methodCount(); ++i) {
        const QMetaMethod method = tests.method(i);
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            method.parameterCount() != 0 || fixture.contains(method.name()) ||
            method.name().endsWith("_data"))
            continue;
        if (method.name() == QTest::currentTestFunction())
            return ordinal % n == k;
        ++ordinal;
    }
    return true;
}
} // namespace

void TestEndToEnd::init() {
    if (!inThisShard(*metaObject()))
        QSKIP("in another shard");
    dir_ = std::make_unique<QTemporaryDir>();
    QImage picture(400, 360, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    QVERIFY(picture.save(dir_->filePath(QStringLiteral("fonvuk.jpg")), "JPG", 95));
    // A records file of another program: LF line ends, Cyrillic names.
    QList<QByteArray> lines;
    for (int row = 0; row < 10; ++row)
        lines << QByteArray("\xC8\xE3\xF0\xEE\xEA ") + QByteArray::number(row); // "Игрок N"
    for (int row = 1; row <= 10; ++row)
        lines << QByteArray::number(row * 10);
    records_ = lines.join('\n') + '\n';
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), records_));
    startGame();
}

void TestEndToEnd::cleanup() {
    for (QProcess* process : {&game_, &wm_}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    dir_.reset();
    for (const QString& keycode : std::as_const(boundKeys_))
        QProcess::execute(QStringLiteral("xmodmap"), {"-e", "keycode " + keycode + " ="});
    boundKeys_.clear();
}

void TestEndToEnd::startGame(const QStringList& environment, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    game_.setProcessEnvironment(env);
    game_.setWorkingDirectory(folder.isEmpty() ? dir_->path() : folder);
    game_.setProgram(qEnvironmentVariable("VUKLAN_BIN"));
    game_.setProcessChannelMode(env.contains(QStringLiteral("QT_LOGGING_RULES"))
                                    ? QProcess::SeparateChannels
                                    : QProcess::ForwardedErrorChannel);
    game_.start();
    QVERIFY(game_.waitForStarted());
    // Up when the field's border shows where the window is (a window manager may still move it).
    QVERIFY(waitFor([&] {
        const std::optional<Window> window = findWindow(QStringLiteral("^Вуклан$"));
        if (window)
            main_ = *window;
        return window && pixel(kFieldTopLeftLine).lightness() < 60 &&
               isWhite(pixel(squareCentre(0)));
    }));
    QTest::qWait(100);
    main_ = findWindow(QStringLiteral("^Вуклан$")).value_or(main_);
}

void TestEndToEnd::restartUnderAWindowManager(bool gnome, const QStringList& environment) {
    game_.kill();
    game_.waitForFinished();
    if (gnome) {
        // GNOME's window manager, without the rest of the desktop (no session bus to talk to).
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_->filePath("no-bus"));
        wm_.setProcessEnvironment(env);
        wm_.start(QStringLiteral("mutter"), {"--x11", "--replace"});
    } else {
        wm_.start(QStringLiteral("openbox"), {});
    }
    QVERIFY(wm_.waitForStarted());
    QVERIFY(waitFor([] { return QProcess::execute(QStringLiteral("wmctrl"), {"-m"}) == 0; }));
    startGame(environment);
}

std::optional<Window> TestEndToEnd::findWindow(const QString& title) const {
    // GNOME's window manager since 44 draws its frames as windows of a client of its own, which
    // bear the title of the window they frame: of the windows with the title, the game's is the
    // one inside the others.
    std::optional<Window> found;
    for (const QString& id : xdotool({"search", "--onlyvisible", "--name", title}).split('\n')) {
        if (id.isEmpty())
            continue;
        // xwininfo reports the client area's place on the screen correctly also inside a window
        // manager's frame (xdotool's geometry counts the frame offset twice).
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {"-id", id});
        info.waitForFinished(5000);
        QMap<QString, int> v;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
            if (line.contains(':'))
                v[line.section(':', 0, 0).trimmed()] = line.section(':', 1).trimmed().toInt();
        if (v.value("Width") == 0)
            continue;
        const Window window{id, QRect(v["Absolute upper-left X"], v["Absolute upper-left Y"],
                                      v["Width"], v["Height"])};
        if (!found || found->geometry.contains(window.geometry))
            found = window;
    }
    return found;
}

void TestEndToEnd::bindLetters(const QString& text) {
    // xdotool types a letter that no key carries by binding it to a spare key for the one
    // keystroke and unbinding it after; the game reads the new keyboard map only when it hears of
    // the change, and on a loaded machine it may read it after the unbinding, so the letter is
    // lost. With a key of its own for each letter, bound before the typing, no map changes then.
    QProcess keymap;
    keymap.start(QStringLiteral("xmodmap"), {"-pke"});
    QVERIFY(keymap.waitForFinished(5000));
    QStringList spare;
    for (const QString& line : QString::fromLatin1(keymap.readAllStandardOutput()).split('\n')) {
        const QStringList words = line.simplified().split(' ');
        // Keycode 8 stays free for xdotool's own binding.
        if (words.size() == 3 && words[0] == "keycode" && words[2] == "=" && words[1] != "8")
            spare << words[1];
    }
    QString bound;
    for (QChar letter : text) {
        const QChar lower = letter.toLower();
        if (letter.unicode() < 128 || bound.contains(lower))
            continue;
        QVERIFY2(!spare.isEmpty(), "no spare keycode left");
        const QString keycode = spare.takeFirst();
        const QString line = QStringLiteral("keycode %1 = U%2 U%3")
                                 .arg(keycode)
                                 .arg(lower.unicode(), 4, 16, QLatin1Char('0'))
                                 .arg(letter.toUpper().unicode(), 4, 16, QLatin1Char('0'));
        QCOMPARE(QProcess::execute(QStringLiteral("xmodmap"), {"-e", line}), 0);
        boundKeys_ << keycode;
        bound += lower;
    }
}

void TestEndToEnd::typeText(const QString& text) {
    bindLetters(text);
    xdotool({"type", "--delay", "50", text});
}

QString TestEndToEnd::typedText() {
    // Copied by the game and read here, from the X clipboard.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    xdotool({"key", "ctrl+a", "ctrl+c"});
    QString text;
    waitFor([&] { return !(text = clipboard->text()).isEmpty(); }, 3000);
    return text;
}

void TestEndToEnd::giveUpAs(const QString& name) {
    clickAt(kGiveUp);
    QVERIFY(waitForBox());
    typeText(name);
    QCOMPARE(typedText(), name);
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
}

void TestEndToEnd::closeRecordsWindow() {
    const std::optional<Window> records = waitForWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QPoint ok = records->geometry.topLeft() + kRecordsOk;
    xdotool({"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
}

QString TestEndToEnd::boxText(QProcess& process) {
    QString log;
    waitFor([&] {
        log += QString::fromUtf8(process.readAllStandardError());
        return log.contains(QStringLiteral("vuklan: message box:"));
    });
    return log.section(QStringLiteral("vuklan: message box:"), 1);
}

QList<QPoint> TestEndToEnd::blueCells(bool preview) const {
    return blueCellsIn(shot(), main_.geometry.topLeft(), preview,
                       preview ? previewCentre : squareCentre);
}

void TestEndToEnd::windowAsDesigned() {
    QCOMPARE(main_.geometry.size(), kClientSize);
    QCOMPARE(xdotool({"getwindowname", main_.id}), QStringLiteral("Вуклан"));
    // The picture in the margins, the field closed and white, its border lines black.
    QVERIFY(isPicture(pixel(kMargin)));
    QVERIFY(isPicture(pixel(kMarginBesideField)));
    // The system window background is white, exactly: the closed squares, and behind "Осталось
    // открыть".
    for (int square : {0, 9, 45, 90, 99})
        QCOMPARE(pixel(squareCentre(square)), QColor(255, 255, 255));
    QCOMPARE(pixel(kBehindRemainingCaption), QColor(255, 255, 255));
    QVERIFY(pixel(kFieldTopLeftLine).lightness() < 60);
    QVERIFY(pixel(kFieldBottomRightLine).lightness() < 60);
    // The preview caption on light grey, the first piece in the preview grid.
    QCOMPARE(pixel(kBehindPreviewCaption), QColor(0xE0, 0xE0, 0xE0));
    const QList<QPoint> preview = blueCells(true);
    QVERIFY(preview.size() >= 1 && preview.size() <= 5);
    QCOMPARE(preview, normalised(preview)); // drawn from the grid's top-left corner
    // The credits box, light grey, at the bottom.
    QCOMPARE(pixel(kCreditsLowInside), QColor(0xE0, 0xE0, 0xE0));

    // The controls' borders at their designed places, with the picture just outside them.
    const QPoint borders[] = {
        {238, 14},  {322, 14},  // preview caption
        {238, 126}, {301, 140}, // skip label, skips-left counter
        {250, 154}, {322, 174}, // difficulty box
        {250, 175}, {250, 196}, {250, 217}, {250, 238}, {250, 259}, // menu labels
        {14, 238},  {119, 245}, {161, 245}, {224, 259}, // remaining caption, counter, give-up
        {14, 266},  {322, 312},                         // credits box
    };
    for (QPoint p : borders)
        QVERIFY2(pixel(p).lightness() < 60,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    const QPoint outside[] = {{237, 20}, {324, 100}, {13, 245},  {226, 245},
                              {20, 263}, {13, 300},  {330, 250}, {120, 232}};
    for (QPoint p : outside)
        QVERIFY2(isPicture(pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TestEndToEnd::markTurnAndPlace() {
    const QList<QPoint> dealt = normalised(blueCells(true));
    moveTo(squareCentre(44));
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty(); }));
    const QList<QPoint> marked = blueCells(false);
    QCOMPARE(normalised(marked), dealt);

    // A turn repaints the preview; the field keeps the old marks until the pointer moves.
    xdotool({"click", "3"});
    QTest::qWait(300);
    const QList<QPoint> turned = normalised(blueCells(true));
    QCOMPARE(blueCells(false), marked);
    xdotool({"mousemove_relative", "--", "1", "1"});
    QVERIFY(waitFor([&] { return normalised(blueCells(false)) == turned; }));
    const QList<QPoint> placed = blueCells(false);

    // A placement opens the marked squares: the picture shows through.
    xdotool({"click", "1"});
    QVERIFY(waitFor([&] {
        const QPoint c = placed.first();
        return isPicture(pixel(squareCentre(c.y() * 10 + c.x())));
    }));
    for (QPoint c : placed)
        QVERIFY(isPicture(pixel(squareCentre(c.y() * 10 + c.x()))));
    QVERIFY(isWhite(pixel(squareCentre(0)))); // far from the piece: still closed
}

void TestEndToEnd::menuHighlight() {
    moveTo(menuCentre(1));
    QVERIFY(waitFor([&] { return isBlue(pixel(menuCentre(1) + QPoint(-38, -8))); }));
    moveTo(menuCentre(2));
    QVERIFY(waitFor([&] { return isBlue(pixel(menuCentre(2) + QPoint(-38, -8))); }));
    QVERIFY(isWhite(pixel(menuCentre(1) + QPoint(-38, -8))));
    moveTo(kSkip);
    QVERIFY(waitFor([&] {
        const QColor c = pixel(kSkip + QPoint(-28, -12));
        return c.red() > 230 && c.green() > 230 && c.blue() < 30;
    }));
    // Across the background every highlight goes.
    moveTo(kMargin);
    QVERIFY(waitFor([&] { return isWhite(pixel(kSkip + QPoint(-28, -12))); }));
    QVERIFY(isWhite(pixel(menuCentre(2) + QPoint(-38, -8))));
}

void TestEndToEnd::helpBox() {
    clickAt(menuCentre(1));
    std::optional<Window> box;
    QVERIFY(waitFor([&] { return bool(box = findWindow(QStringLiteral("^Vuklan$"))); }));
    QTest::qWait(200);
    xdotool({"windowfocus", "--sync", box->id});
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    QCOMPARE(game_.state(), QProcess::Running);
}

void TestEndToEnd::newGameSkipAndExit() {
    // Place a piece, then "Новая игра" closes the field again.
    moveTo(squareCentre(44));
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty(); }));
    const QPoint placed = blueCells(false).first();
    xdotool({"click", "1"});
    QVERIFY(waitFor([&] { return isPicture(pixel(squareCentre(placed.y() * 10 + placed.x()))); }));
    clickAt(menuCentre(0));
    QVERIFY(waitFor([&] { return !isPicture(pixel(squareCentre(placed.y() * 10 + placed.x()))); }));

    // Three skips change the skips-left counter; a fourth does not. Each is a click of its own,
    // past the double-click time.
    const QRect counter = kSkipsCounter.translated(main_.geometry.topLeft());
    auto counterShot = [&] { return shot().copy(counter); };
    QImage before = counterShot();
    for (int skip = 0; skip < 3; ++skip) {
        clickAt(kSkip);
        QVERIFY(waitFor([&] { return counterShot() != before; }));
        before = counterShot();
        QTest::qWait(600);
    }
    clickAt(kSkip);
    QTest::qWait(300);
    QCOMPARE(counterShot(), before);

    // "Выход" ends the game.
    clickAt(menuCentre(3));
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitCode(), 0);
}

void TestEndToEnd::recordsOpenAndClose() {
    clickAt(menuCentre(2));
    std::optional<Window> records;
    QVERIFY(
        waitFor([&] { return bool(records = findWindow(QStringLiteral("^Лучшие результаты$"))); }));
    QCOMPARE(records->geometry.size(), kRecordsClientSize);
    QTest::qWait(300);
    QCOMPARE(recordsBytes(), records_); // nothing written while open
    const QPoint ok = records->geometry.topLeft() + kRecordsOk;
    xdotool({"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QByteArray expected = records_;
    expected.replace('\n', "\r\n");
    QVERIFY(waitFor([&] { return recordsBytes() == expected; }));
    QCOMPARE(game_.state(), QProcess::Running);
}

void TestEndToEnd::giveUpWithACyrillicName() {
    giveUpAs(QStringLiteral("Ёжик Ъ"));
    if (QTest::currentTestFailed())
        return;
    std::optional<Window> records = findWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QPoint ok = records->geometry.topLeft() + kRecordsOk;
    xdotool({"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
    QVERIFY(waitFor([&] { return recordsBytes() != records_; }));
    // 100 squares left ties the last row, and goes above it: row 9.
    const RecordsRead read = readRecordsFile(dir_->filePath(QStringLiteral("result.vuk")));
    QCOMPARE(read.table.names[9], QStringLiteral("Ёжик Ъ"));
    QCOMPARE(read.table.scores[9], QStringLiteral("100"));
    QCOMPARE(read.table.names[8], QStringLiteral("Игрок 8"));
    QVERIFY(recordsBytes().contains("\r\n\xA8\xE6\xE8\xEA \xDA\r\n10\r\n"));
}

void TestEndToEnd::endingFromOutsideWritesRecords_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestEndToEnd::endingFromOutsideWritesRecords() {
    QFETCH(int, signalNumber);
    clickAt(menuCentre(2));
    QVERIFY(waitFor([&] { return bool(findWindow(QStringLiteral("^Лучшие результаты$"))); }));
    QTest::qWait(200);
    ::kill(pid_t(game_.processId()), signalNumber);
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
    QByteArray expected = records_;
    expected.replace('\n', "\r\n");
    QCOMPARE(recordsBytes(), expected);
}

void TestEndToEnd::signalStormEndsTheGameNormally_data() {
    QTest::addColumn<int>("gapMicroseconds");
    QTest::newRow("5,000 at once") << 0;
    QTest::newRow("on through the closing") << 20;
}

void TestEndToEnd::signalStormEndsTheGameNormally() {
    // 5,000 SIGTERMs with the records window open: the game ends as after one, with its table in
    // the file and its folder let go, also when signals keep coming while it closes.
    QFETCH(int, gapMicroseconds);
    clickAt(menuCentre(2));
    QVERIFY(waitFor([&] { return bool(findWindow(QStringLiteral("^Лучшие результаты$"))); }));
    QTest::qWait(200);
    // Through a descriptor of the process, so that no signal can reach another process that
    // takes its number once it has ended.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(game_.processId()), 0));
    QVERIFY(process >= 0);
    int sent = 0;
    std::thread storm([&] {
        for (; sent < 5000; ++sent) {
            if (::syscall(SYS_pidfd_send_signal, process, SIGTERM, nullptr, 0) != 0)
                break; // it has ended
            if (gapMicroseconds > 0)
                ::usleep(useconds_t(gapMicroseconds));
        }
    });
    const bool ended = game_.waitForFinished(10000);
    storm.join();
    ::close(process);
    QVERIFY2(ended, "the game hangs");
    qInfo("%d signals sent", sent);
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
    QByteArray expected = records_;
    expected.replace('\n', "\r\n");
    QCOMPARE(recordsBytes(), expected);
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral(".vuklan.socket"))));
    // The next start in the folder is a game of its own.
    startGame();
}

void TestEndToEnd::filesThatAreNotFilesNeverBlock() {
    // A FIFO as the picture and as the records file: the game starts without the picture, the
    // records file is reported unreadable, and neither is ever opened, so nothing waits for a
    // writer that never comes (the watches would let a waiting open go, and tell).
    game_.kill();
    game_.waitForFinished();
    const QString picture = dir_->filePath(QStringLiteral("fonvuk.jpg"));
    const QString records = dir_->filePath(QStringLiteral("result.vuk"));
    QVERIFY(QFile::remove(picture) && QFile::remove(records));
    QVERIFY(makeNotAFile(picture, NotAFile::Fifo));
    QVERIFY(makeNotAFile(records, NotAFile::Fifo));
    const FifoWatch pictureWatch(picture);
    const FifoWatch recordsWatch(records);
    startGame();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!isPicture(pixel(kMargin)));
    clickAt(menuCentre(2));
    QVERIFY(waitForBox()); // the records file cannot be read
    xdotool({"key", "Return"});
    QVERIFY(waitForWindow(QStringLiteral("^Лучшие результаты$")));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QCOMPARE(game_.state(), QProcess::Running);
    QVERIFY(!pictureWatch.opened());
    QVERIFY(!recordsWatch.opened());
    QCOMPARE(fileKind(picture), mode_t(S_IFIFO));
    QCOMPARE(fileKind(records), mode_t(S_IFIFO));
}

void TestEndToEnd::minimisedBoxComesBack() {
    // Under a window manager the name box is owned by the game's window: minimised, it takes
    // that window with it, and the records window (which has no owner) stays, blocked. A click
    // on that window brings the box back, in front and not minimised; so does a second start in
    // the folder; and the box then takes the name.
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), allHundreds()));
    restartUnderAWindowManager();
    if (QTest::currentTestFailed())
        return;
    clickAt(kGiveUp);
    std::optional<Window> box = waitForBox();
    QVERIFY(box);
    auto minimise = [&] {
        xdotool({"windowminimize", "--sync", box->id});
        return waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); });
    };
    QVERIFY(minimise());
    QVERIFY(!findWindow(QStringLiteral("^Вуклан$")));
    const std::optional<Window> records = findWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QPoint cell = records->geometry.topLeft() + kRecordsCell;
    xdotool({"mousemove", QString::number(cell.x()), QString::number(cell.y()), "click", "1"});
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == box->id; }));
    QVERIFY(findWindow(QStringLiteral("^Вуклан$")));

    QVERIFY(minimise());
    QProcess second;
    startAnother(second, dir_->path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == box->id; }));
    QVERIFY(findWindow(QStringLiteral("^Vuklan$")));

    typeText(QStringLiteral("Ёж"));
    QCOMPARE(typedText(), QStringLiteral("Ёж"));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    QVERIFY(waitFor([&] {
        return readRecordsFile(dir_->filePath(QStringLiteral("result.vuk"))).table.names[0] ==
               QStringLiteral("Ёж");
    }));
}

void TestEndToEnd::underAWindowManager() {
    // The same game with a window manager, as on a desktop: frames, the maximise command, the
    // frame dragged, and the close boxes.
    restartUnderAWindowManager();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(main_.geometry.size(), kClientSize);

    auto size = [&] { return findWindow(QStringLiteral("^Вуклан$"))->geometry.size(); };
    QProcess::execute(QStringLiteral("wmctrl"),
                      {"-r", "Вуклан", "-b", "add,maximized_vert,maximized_horz"});
    QTest::qWait(500);
    QCOMPARE(size(), kClientSize);
    QVERIFY(!xdotool({"getwindowname", main_.id}).isEmpty());

    xdotool({"windowsize", main_.id, "600", "500"});
    QTest::qWait(300);
    QCOMPARE(size(), kClientSize);
    xdotool({"windowsize", main_.id, "200", "150"});
    QVERIFY(waitFor([&] { return size() == QSize(200, 150); }));
    xdotool({"windowsize", main_.id, "338", "315"});
    QVERIFY(waitFor([&] { return size() == kClientSize; }));
    main_ = *findWindow(QStringLiteral("^Вуклан$"));

    // The records window's close box writes the file as its OK button does.
    clickAt(menuCentre(2));
    QVERIFY(waitFor([&] { return bool(findWindow(QStringLiteral("^Лучшие результаты$"))); }));
    QProcess::execute(QStringLiteral("wmctrl"), {"-c", "Лучшие результаты"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QByteArray expected = records_;
    expected.replace('\n', "\r\n");
    QVERIFY(waitFor([&] { return recordsBytes() == expected; }));

    // The main window's close box ends the game.
    QProcess::execute(QStringLiteral("wmctrl"), {"-c", "Вуклан"});
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitCode(), 0);
}

void TestEndToEnd::darkDesktopTheme() {
    // The same window under the desktop's dark GTK theme: every pixel as under the standard one,
    // at start and after pointer feedback. Each start deals a piece of its own, so the piece's
    // blue (in the preview and on the field) is left out of the comparison.
    auto looks = [&] {
        QList<QImage> shots;
        shots << shot().copy(main_.geometry);
        moveTo(squareCentre(33));
        waitFor([&] { return !blueCells(false).isEmpty(); });
        moveTo(menuCentre(1));
        waitFor([&] { return isBlue(pixel(menuCentre(1) + QPoint(-38, -8))); });
        moveTo(kSkip);
        waitFor([&] {
            const QColor c = pixel(kSkip + QPoint(-28, -12));
            return c.red() > 230 && c.green() > 230 && c.blue() < 30;
        });
        QTest::qWait(100);
        shots << shot().copy(main_.geometry);
        return shots;
    };
    const QList<QImage> standard = looks();
    game_.kill();
    game_.waitForFinished();
    moveTo(kMargin);
    startGame({"QT_QPA_PLATFORMTHEME=gtk3", "GTK_THEME=Adwaita:dark"});
    const QList<QImage> dark = looks();
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(dark[i].size(), standard[i].size());
        int differ = 0;
        const QRgb blue = qRgb(0, 0, 255);
        for (int y = 0; y < dark[i].height(); ++y)
            for (int x = 0; x < dark[i].width(); ++x) {
                const QRgb a = dark[i].pixel(x, y), b = standard[i].pixel(x, y);
                differ += a != b && a != blue && b != blue;
            }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("shot %1: %2 pixels").arg(i).arg(differ)));
    }
    // The theme is really in force: the help box follows it, dark.
    clickAt(menuCentre(1));
    const std::optional<Window> box = waitForBox();
    QVERIFY(box);
    const QColor boxBackground = shot().pixelColor(box->geometry.topLeft() + QPoint(3, 3));
    QVERIFY2(boxBackground.lightness() < 100, qPrintable(boxBackground.name()));
    xdotool({"key", "Return"});
}

void TestEndToEnd::secondStartInTheFolder() {
    // On a desktop, under a window manager: a start in another folder is a game of its own and
    // takes the front; a second start in the first game's folder ends at once and brings that
    // game to the front. (The game killed on the way leaves its lock behind, to be taken over.)
    restartUnderAWindowManager();
    if (QTest::currentTestFailed())
        return;
    auto games = [] {
        const QString ids = xdotool({"search", "--onlyvisible", "--name", "^Вуклан$"});
        return ids.isEmpty() ? QStringList{} : ids.split(QLatin1Char('\n'));
    };
    QCOMPARE(games().size(), 1);

    QTemporaryDir elsewhere;
    QProcess other;
    startAnother(other, elsewhere.path());
    QVERIFY(waitFor([&] { return games().size() == 2; }));
    const QString otherId = games().filter(QRegularExpression("^(?!" + main_.id + "$)")).value(0);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == otherId; }));

    // Started by a launcher with startup notification: the running game ends the launcher's
    // startup sequence, as a start that hands over must.
    StartupMessages startup;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESKTOP_STARTUP_ID", "launcher-1234-sn \"test\"_TIME0");
    second.setProcessEnvironment(env);
    startAnother(second, dir_->path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == main_.id; }));
    QVERIFY(waitFor([&] {
        return startup.messages.contains("remove: ID=\"launcher-1234-sn \\\"test\\\"_TIME0\"");
    }));
    QCOMPARE(games().size(), 2);
    QCOMPARE(game_.state(), QProcess::Running);
    QCOMPARE(recordsBytes(), records_);
    other.kill();
    other.waitForFinished();
}

void TestEndToEnd::keyboardPlayAndShortcuts() {
    // Tab twice from the credits box reaches the field; the piece shows at the focus mark.
    const QList<QPoint> dealt = normalised(blueCells(true));
    moveTo(kMargin);
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "Tab", "Tab", "Right", "Right", "Right", "Down", "Down", "Down", "Down"});
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty(); }));
    const QList<QPoint> marked = blueCells(false);
    QCOMPARE(normalised(marked), dealt);
    QVERIFY(marked.contains(QPoint(3, 4))); // the pointed square is square 43
    // Space opens them.
    xdotool({"key", "space"});
    QVERIFY(waitFor([&] { return isPicture(pixel(squareCentre(43))); }));

    // F1, Ctrl+H, Ctrl+N and Ctrl+Q, with the focus on the field.
    xdotool({"key", "F1"});
    QVERIFY(waitForBox());
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "ctrl+h"});
    QVERIFY(waitForWindow(QStringLiteral("^Лучшие результаты$")));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "ctrl+n"});
    QVERIFY(waitFor([&] { return !isPicture(pixel(squareCentre(43))); }));
    xdotool({"key", "ctrl+q"});
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitCode(), 0);
}

void TestEndToEnd::nextPlaceByKeyAndTheMark() {
    // N on the field shows the piece at its next place, as the pointer would, with an orange
    // mark on the square; the mark goes when the field gives up the keyboard.
    const QList<QPoint> dealt = normalised(blueCells(true));
    moveTo(kMargin);
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "Tab", "Tab"});
    QTest::qWait(300);
    const QList<QPoint> first = blueCells(false); // empty where the piece does not fit at 0
    auto orangeOn = [&](QPoint cell) {
        const QImage image = shot();
        const QPoint corner =
            main_.geometry.topLeft() + squareCentre(cell.y() * 10 + cell.x()) - QPoint(10, 10);
        int orange = 0;
        for (int x = 3; x < 18; ++x) {
            const QColor c = image.pixelColor(corner + QPoint(x, 2));
            orange += c.red() > 220 && c.green() > 100 && c.green() < 160 && c.blue() < 60;
        }
        return orange;
    };
    xdotool({"key", "n"});
    QVERIFY(waitFor([&] { return !blueCells(false).isEmpty() && blueCells(false) != first; }));
    const QList<QPoint> next = blueCells(false);
    QCOMPARE(normalised(next), dealt);
    // The mark stands on the piece's pointed square, one of its squares.
    int marked = 0;
    for (QPoint cell : next)
        marked += orangeOn(cell) >= 12;
    QCOMPARE(marked, 1);
    xdotool({"key", "Tab"});
    QVERIFY(waitFor([&] {
        int shown = 0;
        for (QPoint cell : next)
            shown += orangeOn(cell);
        return shown == 0;
    }));
}

void TestEndToEnd::russianLettersUnderTwoLayouts_data() {
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<bool>("nextGroup");   // whether the second layout is made the active one
    QTest::addColumn<bool>("beforeStart"); // the keymap set before the game starts, or while
                                           // it runs
    for (bool beforeStart : {false, true}) {
        const char* when = beforeStart ? "before the start" : "while it runs";
        QTest::addRow("us,ru; ru active; %s", when)
            << QStringLiteral("us,ru") << true << beforeStart;
        QTest::addRow("us,ru; us active; %s", when)
            << QStringLiteral("us,ru") << false << beforeStart;
        QTest::addRow("ru,us; ru active; %s", when)
            << QStringLiteral("ru,us") << false << beforeStart;
        QTest::addRow("ru,us; us active; %s", when)
            << QStringLiteral("ru,us") << true << beforeStart;
    }
}

void TestEndToEnd::russianLettersUnderTwoLayouts() {
    // A player whose keymap holds a Latin and the Russian layout: П skips, Ctrl+Т starts a new
    // game, К turns and С gives up, whichever layout is active.
    QFETCH(QString, layouts);
    QFETCH(bool, nextGroup);
    QFETCH(bool, beforeStart);
    const auto restoreKeymap = [] {
        QProcess::execute(QStringLiteral("setxkbmap"), {"-layout", "us", "-option", ""});
    };
    auto keymapBack = qScopeGuard(restoreKeymap);
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"),
                               {"-layout", layouts, "-option", "", "-option", "grp:caps_toggle"}),
             0);
    QTest::qWait(300);
    if (beforeStart) {
        game_.kill();
        game_.waitForFinished();
        startGame();
    }
    xdotool({"windowfocus", "--sync", main_.id});
    if (nextGroup)
        xdotool({"key", "ISO_Next_Group"});
    const QRect counter = kSkipsCounter.translated(main_.geometry.topLeft());
    const QImage threeSkips = shot().copy(counter);
    moveTo(kMargin);
    xdotool({"key", "Tab", "Tab"}); // the field, where К turns
    xdotool({"key", "Cyrillic_pe"});
    QVERIFY2(waitFor([&] { return shot().copy(counter) != threeSkips; }), "П took no skip");
    xdotool({"key", "ctrl+Cyrillic_te"});
    QVERIFY2(waitFor([&] { return shot().copy(counter) == threeSkips; }), "Ctrl+Т: no new game");
    // A piece that a turn changes: not the square of four, the single square or the cross.
    auto turns = [](const QList<QPoint>& piece) {
        const QRect box = QPolygon(piece).boundingRect();
        return piece.size() == 2 || (piece.size() == 4 && box.size() != QSize(2, 2));
    };
    for (int game = 0; game < 40 && !turns(normalised(blueCells(true))); ++game) {
        const QImage before = shot();
        xdotool({"key", "ctrl+Cyrillic_te"});
        waitFor([&] { return shot() != before; }, 1000);
    }
    const QList<QPoint> piece = normalised(blueCells(true));
    QVERIFY(turns(piece));
    xdotool({"key", "Cyrillic_ka"});
    QVERIFY2(waitFor([&] { return normalised(blueCells(true)) != piece; }), "К did not turn");
    xdotool({"key", "Cyrillic_es"});
    QVERIFY2(waitForBox(), "С asked no name");
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
}

void TestEndToEnd::typedLevelIsNoPick() {
    // A level typed whole, then Return, keypad Enter and Tab: a text, not a pick, so no message.
    clickAt(kLevelBox);
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "ctrl+a"});
    typeText(QStringLiteral("сложно"));
    QCOMPARE(typedText(), QStringLiteral("сложно"));
    for (const char* key : {"Return", "KP_Enter", "Tab"}) {
        xdotool({"key", QString::fromLatin1(key)});
        QTest::qWait(400);
        QVERIFY2(!findWindow(QStringLiteral("^Vuklan$")), key); // a box would take the next key
    }
    // A pick by the arrow key brings the level message.
    clickAt(kLevelBox);
    xdotool({"key", "Down"});
    QVERIFY(waitForBox());
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
}

void TestEndToEnd::doubleClickIsOneClick() {
    // A double click on the skip label takes one skip: after it, two more single clicks change
    // the counter, and a third (no skips left) does not.
    const QRect counter = kSkipsCounter.translated(main_.geometry.topLeft());
    auto counterShot = [&] { return shot().copy(counter); };
    QImage before = counterShot();
    moveTo(kSkip);
    xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    QVERIFY(waitFor([&] { return counterShot() != before; }));
    for (int click = 0; click < 3; ++click) {
        QTest::qWait(700); // past the double-click time
        before = counterShot();
        xdotool({"click", "1"});
        QTest::qWait(300);
        QCOMPARE(counterShot() != before, click < 2);
    }
}

void TestEndToEnd::endedWhileTheNameIsAsked_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void TestEndToEnd::endedWhileTheNameIsAsked() {
    // Ended while "Ваше имя" is open, in order or not at all (a kill, a crash, the display
    // gone): the result is in the file, its entry counted as cancelled, so the name copied down
    // from its row never stands twice.
    QFETCH(int, signalNumber);
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), allHundreds()));
    clickAt(kGiveUp);
    QVERIFY(waitForBox());
    ::kill(pid_t(game_.processId()), signalNumber);
    QVERIFY(game_.waitForFinished(5000));
    if (signalNumber == SIGTERM)
        QCOMPARE(game_.exitCode(), 0);
    const RecordsRead read = readRecordsFile(dir_->filePath(QStringLiteral("result.vuk")));
    QCOMPARE(read.table.names[0], QString());
    QCOMPARE(read.table.names[1], QStringLiteral("Игрок 0"));
    QCOMPARE(read.table.names[9], QStringLiteral("Игрок 8"));
    QCOMPARE(read.table.scores[0], QStringLiteral("100"));
}

void TestEndToEnd::entrySurvivesAKill() {
    // The entry is in the file as soon as the name is given: a SIGKILL after it loses nothing.
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), allHundreds()));
    giveUpAs(QStringLiteral("Ёж"));
    if (QTest::currentTestFailed())
        return;
    // The box is gone a moment before the game writes: once the name is in the file, with the
    // records window still open, a kill can take nothing away.
    QVERIFY(waitFor([&] { return recordsBytes().startsWith("\xA8\xE6\r\n"); }));
    QVERIFY(findWindow(QStringLiteral("^Лучшие результаты$"))); // still open
    ::kill(pid_t(game_.processId()), SIGKILL);
    QVERIFY(game_.waitForFinished(5000));
    const RecordsRead read = readRecordsFile(dir_->filePath(QStringLiteral("result.vuk")));
    QCOMPARE(read.table.names[0], QStringLiteral("Ёж"));
    QCOMPARE(read.table.names[1], QStringLiteral("Игрок 0"));
    QVERIFY(recordsBytes().startsWith("\xA8\xE6\r\n\xC8\xE3\xF0\xEE\xEA 0\r\n"));
}

void TestEndToEnd::sizeHeldWithoutAWindowManager() {
    // No window manager heeds the size hints here: the game's Resize handler sets a larger size
    // back, and a smaller one stays.
    auto size = [&] { return findWindow(QStringLiteral("^Вуклан$"))->geometry.size(); };
    xdotool({"windowsize", main_.id, "600", "500"});
    QTest::qWait(300);
    QVERIFY(waitFor([&] { return size() == kClientSize; }));
    xdotool({"windowsize", main_.id, "400", "200"});
    QVERIFY(waitFor([&] { return size() == QSize(kClientSize.width(), 200); }));
    xdotool({"windowsize", main_.id, "200", "150"});
    QVERIFY(waitFor([&] { return size() == QSize(200, 150); }));
}

void TestEndToEnd::creditsNeverScroll() {
    // The credits box has the focus at start; neither Space, nor Page Down, nor the wheel, nor a
    // click near its bottom scrolls its lines.
    xdotool({"windowfocus", "--sync", main_.id});
    const QRect box(main_.geometry.topLeft() + kCredits.topLeft(), kCredits.size());
    // Once the box has drawn its focus ring, which it shows while the window is active.
    QImage before;
    waitFor([&] {
        const QImage now = shot().copy(box);
        QTest::qWait(150);
        return (before = shot().copy(box)) == now;
    });
    xdotool({"key", "space", "Next"});
    moveTo(kCredits.center());
    xdotool({"click", "5", "click", "5"});
    clickAt(QPoint(kCredits.center().x() + 100, kCredits.bottom() - 1));
    QTest::qWait(400);
    moveTo(kMargin);
    QTest::qWait(200);
    const QImage after = shot().copy(box);
    int changed = 0; // the caret may blink where the click put it
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    QVERIFY2(changed <= box.height(), qPrintable(QString::number(changed)));
}

void TestEndToEnd::returnOnTheRecordsButton() {
    // The OK button has the focus, and shows its ring from the start: it goes when Tab takes the
    // keyboard to the table, whose mark then shows. Return on the button closes the window and
    // writes the file; Esc does the same from the table.
    QByteArray expected = records_;
    expected.replace('\n', "\r\n");
    clickAt(menuCentre(2));
    std::optional<Window> records = waitForWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QRect ok = kRecordsOkButton.translated(records->geometry.topLeft());
    const QRect firstRow = kRecordsFirstRow.translated(records->geometry.topLeft());
    QTest::qWait(300);
    const QImage okFocused = shot().copy(ok);
    const QImage rowPlain = shot().copy(firstRow);
    xdotool({"key", "Tab"});
    QVERIFY2(waitFor([&] { return shot().copy(ok) != okFocused; }), "no focus ring on OK");
    QVERIFY2(shot().copy(firstRow) != rowPlain, "no mark on the table");
    xdotool({"key", "Tab"});
    QVERIFY(waitFor([&] { return shot().copy(ok) == okFocused; }));
    QCOMPARE(shot().copy(firstRow), rowPlain);
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QVERIFY(waitFor([&] { return recordsBytes() == expected; }));

    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), records_));
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "ctrl+h"});
    QVERIFY(waitForWindow(QStringLiteral("^Лучшие результаты$")));
    xdotool({"key", "Tab", "Down", "Escape"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QVERIFY(waitFor([&] { return recordsBytes() == expected; }));
}

void TestEndToEnd::failingDiskKeepsTheRecords_data() {
    QTest::addColumn<QStringList>("failure");
    QTest::newRow("a full filesystem") << QStringList{};
    QTest::newRow("writes fail: I/O error") << QStringList{"VUKLAN_FAIL_WRITE=EIO"};
    QTest::newRow("the sync fails") << QStringList{"VUKLAN_FAIL_SYNC=EIO"};
    QTest::newRow("the new file does not open: no space") << QStringList{"VUKLAN_FAIL_OPEN=ENOSPC"};
}

void TestEndToEnd::failingDiskKeepsTheRecords() {
    // As the player meets it: give up, the name, close the records window. The disk takes
    // nothing; the player is told, once, and the file stays as it was, byte for byte.
    QFETCH(QStringList, failure);
    game_.kill();
    game_.waitForFinished();
    QTemporaryDir mountPoint;
    const QString folder = mountPoint.path();
    bool mounted = false;
    auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {"-l", folder});
    });
    QStringList environment;
    if (failure.isEmpty()) {
        if (::geteuid() != 0 ||
            QProcess::execute(QStringLiteral("mount"),
                              {"-t", "tmpfs", "-o", "size=64k", "vuklan-e2e", folder}) != 0)
            QSKIP("no filesystem of its own can be mounted here (root only)");
        mounted = true;
    } else {
        environment = failingDisk(folder, failure);
    }
    QVERIFY(QFile::copy(dir_->filePath(QStringLiteral("fonvuk.jpg")),
                        folder + QStringLiteral("/fonvuk.jpg")));
    QVERIFY(writeFile(folder + QStringLiteral("/result.vuk"), records_));
    if (mounted) {
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(512, 'x')) == 512) {
        }
    }
    environment << QStringLiteral("QT_LOGGING_RULES=vuklan.info=true");
    startGame(environment, folder);

    clickAt(kGiveUp);
    // The result goes to the disk before the name is asked: that write fails, and says so.
    QVERIFY(waitForBox());
    const QString message = boxText(game_);
    QVERIFY2(message.contains(QStringLiteral("Не удалось записать файл рекордов «result.vuk»")),
             qPrintable(message));
    QVERIFY(message.contains(
        QStringLiteral("Прежний файл остался без изменений, новые результаты не сохранены.")));
    xdotool({"key", "Return"});
    QString log;
    QVERIFY(waitFor([&] {
        log += QString::fromUtf8(game_.readAllStandardError());
        return log.contains(QStringLiteral("vuklan: input box: Ваше имя"));
    }));
    QVERIFY(waitForBox());
    typeText(QStringLiteral("Ёж"));
    QCOMPARE(typedText(), QStringLiteral("Ёж"));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    std::optional<Window> records = waitForWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QPoint ok = records->geometry.topLeft() + kRecordsOk;
    xdotool({"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QTest::qWait(300);
    QVERIFY(!findWindow(QStringLiteral("^Vuklan$"))); // told once, not at every write
    QCOMPARE(readFile(folder + QStringLiteral("/result.vuk")), records_);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList({".vuklan.lock", ".vuklan.socket", "fonvuk.jpg", "result.vuk"}));
    game_.kill();
    game_.waitForFinished();
}

void TestEndToEnd::stoppedGameIsNoHandover() {
    // A game that is stopped cannot come to the front: a second start in its folder waits a
    // bounded time, says so, and opens no game of its own.
    ::kill(pid_t(game_.processId()), SIGSTOP);
    auto resume = qScopeGuard([&] { ::kill(pid_t(game_.processId()), SIGCONT); });
    QProcess second;
    second.setWorkingDirectory(dir_->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vuklan.info=true"));
    second.setProcessEnvironment(env);
    second.start(qEnvironmentVariable("VUKLAN_BIN"), {});
    QVERIFY(waitForBox());
    const QString message = boxText(second);
    QVERIFY2(message.contains(QStringLiteral("уже идёт игра, но она не отвечает.")),
             qPrintable(message));
    QVERIFY(message.contains(QFileInfo(dir_->path()).canonicalFilePath()));
    QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Вуклан$"}).split('\n').size(), 1);
    xdotool({"key", "Return"});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 1);
    resume.dismiss();
    ::kill(pid_t(game_.processId()), SIGCONT);
    QTest::qWait(300);
    QCOMPARE(game_.state(), QProcess::Running);
    QCOMPARE(recordsBytes(), records_);
}

void TestEndToEnd::secondStartBringsBackAMinimisedGame() {
    restartUnderAWindowManager();
    if (QTest::currentTestFailed())
        return;
    xdotool({"windowminimize", "--sync", main_.id});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Вуклан$")); }));
    QProcess second;
    startAnother(second, dir_->path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitFor([&] { return bool(findWindow(QStringLiteral("^Вуклан$"))); }));
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == main_.id; }));
}

void TestEndToEnd::lockRemovedWhileTheGameRuns() {
    // The lock file removed by hand while the game runs: a second start still hands over to it,
    // no second game opens, and the game holds its lock again.
    const QString lock = dir_->filePath(QStringLiteral(".vuklan.lock"));
    QVERIFY(QFile::remove(lock));
    QProcess second;
    startAnother(second, dir_->path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTest::qWait(300);
    QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Вуклан$"}).split('\n').size(), 1);
    // Held, and naming the game (written just after the lock is taken).
    QVERIFY(waitFor([&] {
        return lockHeld(lock) &&
               readFile(lock).split('\n').value(0) == QByteArray::number(game_.processId());
    }));
    QCOMPARE(game_.state(), QProcess::Running);
}

void TestEndToEnd::readOnlyMountHandsOver() {
    // The game folder on a read-only mount, with the lock file and the socket that a killed game
    // left: the game runs there, and a second start hands over to it.
    if (::geteuid() != 0)
        QSKIP("no read-only mount can be made here (root only)");
    game_.kill();
    game_.waitForFinished();
    QTemporaryDir top;
    const QByteArray mounted = QFile::encodeName(top.path());
    QVERIFY(::mount(QFile::encodeName(dir_->path()).constData(), mounted.constData(), nullptr,
                    MS_BIND, nullptr) == 0);
    auto unmount = qScopeGuard([&] {
        game_.kill();
        game_.waitForFinished();
        ::umount2(mounted.constData(), MNT_DETACH);
    });
    QVERIFY(::mount(nullptr, mounted.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) == 0);
    startGame({}, top.path());
    QProcess second;
    startAnother(second, top.path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QTest::qWait(300);
    QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Вуклан$"}).split('\n').size(), 1);
    QCOMPARE(game_.state(), QProcess::Running);
}

void TestEndToEnd::folderWithoutWriteSaysWhyInTheLog() {
    // A game folder its owner may read and search but not write: no lock can be made, the game
    // runs all the same, and its log gives the reason the system gave.
    const std::optional<OtherUser> owner = throwAwayUser();
    if (!owner)
        QSKIP("only root can be another user here");
    QTemporaryDir top;
    const QByteArray folder = QFile::encodeName(top.filePath(QStringLiteral("game")));
    QVERIFY(
        makeFolderOf(QFile::encodeName(top.path()).constData(), folder.constData(), *owner, 0500));
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vuklan.info=true"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player.setProcessEnvironment(env);
    player.setWorkingDirectory(QFile::decodeName(folder));
    player.setChildProcessModifier([user = *owner] {
        if (!becomeUser(user))
            ::_exit(100);
    });
    player.start(qEnvironmentVariable("VUKLAN_BIN"), {});
    QVERIFY(player.waitForStarted());
    QString log;
    QVERIFY(waitFor([&] {
        log += QString::fromUtf8(player.readAllStandardError());
        return log.contains(QStringLiteral("no lock in the game folder"));
    }));
    player.kill();
    player.waitForFinished();
    QVERIFY2(log.contains(QStringLiteral("no lock in the game folder: Permission denied")),
             qPrintable(log));
}

namespace {
// The process's resident memory, as the system tells it ("VmRSS:   35528 kB").
qint64 residentKiB(qint64 pid) {
    const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QString status =
        QString::fromLatin1(readFile(QStringLiteral("/proc/%1/status").arg(pid)));
    const QRegularExpressionMatch match = line.match(status);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
} // namespace

void TestEndToEnd::floodAtTheDoorLeavesTheGameAnswering() {
    // Two clients connecting in a loop as fast as they can, each as a second start does: the
    // game still opens its help at F1, again and again, and its memory does not stay grown.
    xdotool({"windowfocus", "--sync", main_.id});
    xdotool({"key", "F1"}); // the help box's own memory counted before the flood
    QVERIFY(waitForBox());
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    QTest::qWait(500);
    const qint64 before = residentKiB(game_.processId());
    QVERIFY(before > 0);

    const sockaddr_un to = socketAddress(dir_->filePath(QStringLiteral(".vuklan.socket")));
    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    auto flood = [&] {
        const char request[] = "VUKLAN 1\nXDG_ACTIVATION_TOKEN=flood\n";
        while (!stop) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0 &&
                ::shutdown(fd, SHUT_WR) == 0) {
                char answer[8];
                if (::recv(fd, answer, sizeof answer, 0) > 0)
                    ++answered;
            }
            ::close(fd);
        }
    };
    std::thread first(flood);
    std::thread second(flood);
    const auto stopFlood = [&] {
        stop = true;
        for (std::thread* client : {&first, &second})
            if (client->joinable())
                client->join();
    };
    auto end = qScopeGuard(stopFlood);
    for (int round = 0; round < 4; ++round) {
        QTest::qWait(1500);
        xdotool({"windowfocus", "--sync", main_.id});
        xdotool({"key", "F1"});
        QVERIFY2(waitForBox(), qPrintable(QStringLiteral("no help at F1 in round %1").arg(round)));
        xdotool({"key", "Return"});
        QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    }
    stopFlood();
    QVERIFY2(answered > 1000, qPrintable(QString::number(answered)));
    // A flood leaves nothing behind: what it took is let go, to within what the allocator
    // keeps (a few MiB), far from the hundreds of MiB a request each would keep. (AddressSanitizer
    // holds freed memory back on purpose, so there the figure says nothing.)
#ifndef __SANITIZE_ADDRESS__
    qint64 after = 0;
    const bool back = waitFor(
        [&] { return (after = residentKiB(game_.processId())) < before + 16 * 1024; }, 10000);
    QVERIFY2(back,
             qPrintable(QStringLiteral("%1 KiB before, %2 KiB after").arg(before).arg(after)));
#endif
    QCOMPARE(game_.state(), QProcess::Running);
}

namespace {
// What the player keeps in the game folder, or what stands at the records file's name.
enum class FolderHolds { PlayersCopies, OtherUsersLink, PlayersLink };
} // namespace

void TestEndToEnd::playersFilesAndLinks_data() {
    QTest::addColumn<int>("holds");
    QTest::newRow("the player's copies and a hard link") << int(FolderHolds::PlayersCopies);
    QTest::newRow("another user's link in a shared folder") << int(FolderHolds::OtherUsersLink);
    QTest::newRow("the player's link to records kept elsewhere") << int(FolderHolds::PlayersLink);
}

void TestEndToEnd::playersFilesAndLinks() {
    // A game with a give-up, as the player plays it: the game touches nothing but its records.
    QFETCH(int, holds);
    const QDir top(dir_->path());
    const QString records = top.filePath(QStringLiteral("result.vuk"));
    if (FolderHolds(holds) == FolderHolds::PlayersCopies) {
        // The copies players make, under the names they give them, and a hard link; and a
        // temporary file that a write killed before its rename left behind.
        const QStringList copies{"result.vuk.backup", "result.vuk.before", "result.vuk.202612"};
        for (const QString& copy : copies)
            QVERIFY(writeFile(top.filePath(copy), records_));
        const QString hardLink = top.filePath(QStringLiteral("result.vuk.hlink1"));
        QVERIFY(::link(QFile::encodeName(records).constData(),
                       QFile::encodeName(hardLink).constData()) == 0);
        const QString leftover = top.filePath(QStringLiteral(".result.vuk.vuklan-Ab12Cd.tmp"));
        QVERIFY(writeFile(leftover, "cut short\r\n"));
        giveUpAs(QStringLiteral("Ёж"));
        closeRecordsWindow();
        QVERIFY(waitFor([&] { return recordsBytes().contains("\xA8\xE6\r\n10\r\n"); }));
        for (const QString& copy : copies)
            QCOMPARE(readFile(top.filePath(copy)), records_);
        QCOMPARE(readFile(hardLink), records_);
        QVERIFY(!QFileInfo::exists(leftover));
        return;
    }
    if (FolderHolds(holds) == FolderHolds::PlayersLink) {
        // The records live in another folder of the player's, and the game folder links to them.
        QVERIFY(top.mkdir(QStringLiteral("kept")));
        const QString kept = top.filePath(QStringLiteral("kept/records.vuk"));
        QVERIFY(QFile::rename(records, kept));
        QVERIFY(QFile::link(QStringLiteral("kept/records.vuk"), records));
        giveUpAs(QStringLiteral("Ёж"));
        closeRecordsWindow();
        QVERIFY(waitFor([&] { return readFile(kept).contains("\xA8\xE6\r\n10\r\n"); }));
        QCOMPARE(QFile::symLinkTarget(records), kept);
        QCOMPARE(QDir(top.filePath(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"records.vuk"});
        return;
    }
    // A folder the player shares with a group; a member of the group links the records file's
    // name to the player's thesis.
    const std::optional<OtherUser> other = throwAwayUser();
    if (!other)
        QSKIP("another user needs root");
    game_.kill();
    game_.waitForFinished();
    QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ExeOther));
    QVERIFY(top.mkdir(QStringLiteral("shared")) && top.mkdir(QStringLiteral("docs")));
    const QString shared = top.filePath(QStringLiteral("shared"));
    QVERIFY(shareFolder(QFile::encodeName(shared).constData(), *other));
    QVERIFY(QFile::copy(top.filePath(QStringLiteral("fonvuk.jpg")),
                        shared + QStringLiteral("/fonvuk.jpg")));
    const QString thesis = top.filePath(QStringLiteral("docs/thesis.txt"));
    const QByteArray thesisBytes = crlfLines(playersDocument());
    QVERIFY(writeFile(thesis, thesisBytes));
    const QByteArray from = QFile::encodeName(thesis);
    const QByteArray to = QFile::encodeName(shared + QStringLiteral("/result.vuk"));
    QVERIFY(asOtherUser(*other, [&] { return ::symlink(from.constData(), to.constData()) == 0; }));
    startGame({QStringLiteral("QT_LOGGING_RULES=vuklan.info=true")}, shared);
    clickAt(kGiveUp);
    QVERIFY(waitForBox());
    const QStringList message = boxText(game_).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(message.value(0), QStringLiteral("Не удалось прочитать файл рекордов «result.vuk»: "
                                              "это ссылка другого пользователя."));
    QVERIFY(message.value(1).startsWith(QStringLiteral("Показана начальная таблица")));
    xdotool({"key", "Return"});
    closeRecordsWindow();
    QTest::qWait(300);
    QVERIFY(!findWindow(QStringLiteral("^Vuklan$"))); // no name asked that could not be kept
    QVERIFY(!QString::fromUtf8(game_.readAllStandardError()).contains(QStringLiteral("input box")));
    QCOMPARE(readFile(thesis), thesisBytes);
    QCOMPARE(QFile::symLinkTarget(shared + QStringLiteral("/result.vuk")), thesis);
    QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({".vuklan.lock", ".vuklan.socket", "fonvuk.jpg", "result.vuk"}));
}

void TestEndToEnd::folderDeletedUnderTheGame() {
    // The game folder is deleted while the game runs: the give-up's write says what happened.
    game_.kill();
    game_.waitForFinished();
    const QString folder = dir_->filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::copy(dir_->filePath(QStringLiteral("fonvuk.jpg")),
                        folder + QStringLiteral("/fonvuk.jpg")));
    QVERIFY(writeFile(folder + QStringLiteral("/result.vuk"), records_));
    startGame({QStringLiteral("QT_LOGGING_RULES=vuklan.info=true")}, folder);
    QVERIFY(QDir(folder).removeRecursively());
    clickAt(kGiveUp);
    QVERIFY(waitForBox());
    const QStringList message = boxText(game_).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(message.value(0),
             QStringLiteral("Не удалось записать файл рекордов «result.vuk»: папка с файлом "
                            "удалена (No such file or directory)."));
    QCOMPARE(message.value(1),
             QStringLiteral("Прежний файл остался без изменений, новые результаты не сохранены."));
}

void TestEndToEnd::endedWhileAFailedWriteIsShown() {
    // The disk fills up after a first give-up; a second give-up cannot store the table, and the
    // game is ended (SIGTERM) while the player reads why. It ends at once and normally, and
    // asks no name for a result that could not be kept.
    game_.kill();
    game_.waitForFinished();
    QTemporaryDir mountPoint;
    const QString folder = mountPoint.path();
    if (::geteuid() != 0 ||
        QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=64k", "vuklan-e2e", folder}) != 0)
        QSKIP("no filesystem of its own can be mounted here (root only)");
    const auto unmountFolder = [&] { QProcess::execute(QStringLiteral("umount"), {"-l", folder}); };
    auto unmount = qScopeGuard(unmountFolder);
    QVERIFY(QFile::copy(dir_->filePath(QStringLiteral("fonvuk.jpg")),
                        folder + QStringLiteral("/fonvuk.jpg")));
    QVERIFY(writeFile(folder + QStringLiteral("/result.vuk"), allHundreds()));
    startGame({QStringLiteral("QT_LOGGING_RULES=vuklan.info=true")}, folder);
    giveUpAs(QStringLiteral("Ёж"));
    const std::optional<Window> records = waitForWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    const QByteArray stored = readFile(folder + QStringLiteral("/result.vuk"));
    QVERIFY(stored.startsWith("\xA8\xE6\r\n"));
    // Out of the main window's way, where a window manager would have put it.
    xdotool({"windowmove", "--sync", records->id, "500", "300"});
    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(512, 'x')) == 512) {
    }
    clickAt(kGiveUp);
    QVERIFY(waitForBox());
    QString log = boxText(game_);
    QVERIFY2(log.contains(QStringLiteral("Не удалось записать файл рекордов «result.vuk»")),
             qPrintable(log));
    ::kill(pid_t(game_.processId()), SIGTERM);
    QVERIFY(game_.waitForFinished(5000));
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
    log += QString::fromUtf8(game_.readAllStandardError());
    QCOMPARE(log.count(QStringLiteral("input box: Ваше имя")), 0); // the first was read before
    QCOMPARE(log.count(QStringLiteral("message box:")), 0);
    QCOMPARE(readFile(folder + QStringLiteral("/result.vuk")), stored);
}

void TestEndToEnd::secondStartWithALaunchTime_data() {
    QTest::addColumn<bool>("afterTheLastInput");
    QTest::newRow("launched after the player's last input") << true;
    QTest::newRow("launched before it: the window manager refuses") << false;
}

void TestEndToEnd::secondStartWithALaunchTime() {
    // Under GNOME's window manager, which keeps the front for the window the player works in
    // against a request older than the player's last input there. A second start by a
    // launcher carries the launch time in its startup id: the game asks for the front with it.
    // Launched after the player's last input, the game comes to the front; launched before, it
    // is refused and marks itself as wanting attention, until the player comes to it.
    QFETCH(bool, afterTheLastInput);
    restartUnderAWindowManager(true);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir elsewhere;
    QProcess other;
    startAnother(other, elsewhere.path());
    QString otherId;
    QVERIFY(waitFor([&] {
        otherId = xdotool({"getactivewindow"});
        return !otherId.isEmpty() && otherId != main_.id &&
               xdotool({"getwindowname", otherId}) == QStringLiteral("Вуклан");
    }));
    auto stopOther = qScopeGuard([&] {
        other.kill();
        other.waitForFinished();
    });
    // Clear of this game's window, wherever the window manager placed it. mutter 48 puts it at
    // the top left in one run and elsewhere in the next, over a fixed place for the other's
    // corner: raised by the click below, it would take the clicks meant for the other.
    const int otherX = main_.geometry.left() >= 400 ? 0 : main_.geometry.right() + 60;
    xdotool({"windowmove", otherId, QString::number(otherX), "350"});
    QTest::qWait(300);
    // The player comes back to this game for a moment, then works in the other one: a while
    // after the start was launched, or a while before.
    clickAt(kMargin);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == main_.id; }));
    const uint32_t before = serverTime();
    QTest::qWait(300);
    xdotool({"mousemove", "--window", otherId, "5", "5"});
    QTest::qWait(300);
    xdotool({"click", "1"});
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == otherId; }));
    QTest::qWait(300);
    // The player's last input: another click there. (The first one changed the active window,
    // which every client hears of, with its time.)
    xdotool({"click", "1"});
    QTest::qWait(300);
    const uint32_t launched = afterTheLastInput ? serverTime() : before;
    QCOMPARE(xdotool({"getactivewindow"}), otherId);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESKTOP_STARTUP_ID", QStringLiteral("launcher-77-sn_TIME%1").arg(launched));
    second.setProcessEnvironment(env);
    startAnother(second, dir_->path());
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    if (afterTheLastInput) {
        QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == main_.id; }));
        QTest::qWait(800);
        QVERIFY(!urgencyHint(main_.id));
        return;
    }
    QVERIFY(waitFor([&] { return urgencyHint(main_.id); }));
    QCOMPARE(xdotool({"getactivewindow"}), otherId);
    // The player comes to the game: the mark goes.
    clickAt(kMargin);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == main_.id; }));
    QVERIFY(waitFor([&] { return !urgencyHint(main_.id); }));
}

void TestEndToEnd::boxOfTheRecordsWindowStaysWithIt() {
    // A box that comes while the records window is active belongs to the records window: the
    // window manager keeps the two together. Here the records window's OK finds the disk failing.
    restartUnderAWindowManager(false, failingDisk(dir_->path(), {"VUKLAN_FAIL_WRITE=EIO"}));
    if (QTest::currentTestFailed())
        return;
    clickAt(menuCentre(2));
    const std::optional<Window> records = waitForWindow(QStringLiteral("^Лучшие результаты$"));
    QVERIFY(records);
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == records->id; }));
    const QPoint ok = records->geometry.topLeft() + kRecordsOk;
    xdotool({"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
    std::optional<Window> box;
    QVERIFY(waitFor([&] { return bool(box = findWindow(QStringLiteral("^Vuklan$"))); }));
    QCOMPARE(transientFor(box->id), records->id);
    // A box asks for no button to minimise or maximise it (its Motif hints: functions, then
    // decorations). openbox draws the one to minimise all the same, by its own rule.
    QProcess hints;
    hints.start(QStringLiteral("xprop"), {"-id", box->id, "_MOTIF_WM_HINTS"});
    QVERIFY(hints.waitForFinished(5000));
    const QStringList values =
        QString::fromLatin1(hints.readAllStandardOutput()).section('=', 1).split(',');
    QCOMPARE(values.size(), 5);
    constexpr uint kFunctions = 1, kMinimise = 0x8, kMaximise = 0x10, kClose = 0x20;
    constexpr uint kMinimiseButton = 0x20, kMaximiseButton = 0x40;
    const uint flags = values[0].trimmed().toUInt(nullptr, 16);
    const uint functions = values[1].trimmed().toUInt(nullptr, 16);
    const uint decorations = values[2].trimmed().toUInt(nullptr, 16);
    QVERIFY(flags & kFunctions);
    QCOMPARE(functions & (kMinimise | kMaximise | kClose), kClose);
    QCOMPARE(decorations & (kMinimiseButton | kMaximiseButton), 0U);
    // Minimised, the records window takes the box with it; back, it brings the box too.
    xdotool({"windowminimize", "--sync", records->id});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Vuklan$")); }));
    QVERIFY(findWindow(QStringLiteral("^Вуклан$")));
    xdotool({"windowactivate", records->id});
    QVERIFY(waitFor([&] { return bool(findWindow(QStringLiteral("^Vuklan$"))); }));
    QVERIFY(waitFor([&] { return xdotool({"getactivewindow"}) == box->id; }));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] { return !findWindow(QStringLiteral("^Лучшие результаты$")); }));
    QCOMPARE(recordsBytes(), records_);
}

void TestEndToEnd::boxBehindAWindowComesBack() {
    // Without a window manager nothing else brings a box forward: the name box, with another
    // window over it (not minimised), comes back in front with the keyboard at a click on the
    // main window it blocks, and takes the name.
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("result.vuk")), allHundreds()));
    game_.kill();
    game_.waitForFinished();
    // Nor what a window manager of an earlier test left on the root window: the game would take
    // it for one and send it its requests.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (const char* name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_ACTIVE_WINDOW"}) {
        if (const xcb_atom_t property = atom(c, name); property != XCB_ATOM_NONE)
            xcb_delete_property(c, root, property);
    }
    xcb_flush(c);
    startGame();
    clickAt(kGiveUp);
    std::optional<Window> box;
    QVERIFY(waitFor([&] { return bool(box = findWindow(QStringLiteral("^Vuklan$"))); }));
    QVERIFY(waitFor([&] { return xdotool({"getwindowfocus"}) == box->id; }));
    QTest::qWait(300);
    // Another program's window, over the box and with the keyboard.
    QWidget cover;
    cover.setGeometry(box->geometry.adjusted(-10, -10, 10, 10));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    const QString coverId = QString::number(cover.winId());
    QVERIFY(waitFor([&] {
        std::free(xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT,
                                                                   xcb_window_t(cover.winId()),
                                                                   XCB_CURRENT_TIME)));
        return xdotool({"getwindowfocus"}) == coverId;
    }));
    xcb_disconnect(c);
    const auto stacking = [] {
        // The root window's children, from the bottom up.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        QStringList order;
        if (tree != nullptr)
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                order << QString::number(xcb_query_tree_children(tree)[i]);
        std::free(tree);
        xcb_disconnect(c);
        return order;
    };
    QVERIFY(stacking().indexOf(coverId) > stacking().indexOf(box->id));
    QTest::qWait(500);
    QCOMPARE(xdotool({"getwindowfocus"}), coverId);
    QVERIFY(!cover.geometry().contains(main_.geometry.topLeft() + kMargin));
    clickAt(kMargin);
    QVERIFY(waitFor([&] { return stacking().indexOf(box->id) > stacking().indexOf(coverId); }));
    QVERIFY(waitFor([&] { return xdotool({"getwindowfocus"}) == box->id; }));
    typeText(QStringLiteral("Ёж"));
    QCOMPARE(typedText(), QStringLiteral("Ёж"));
    xdotool({"key", "Return"});
    QVERIFY(waitFor([&] {
        const auto names =
            readRecordsFile(dir_->filePath(QStringLiteral("result.vuk"))).table.names;
        return std::find(names.begin(), names.end(), QStringLiteral("Ёж")) != names.end();
    }));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
