// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks: each figure beside a baseline measured in the same run, and their ratio.
//   vuklan_bench            runs everything and prints one table
//   vuklan_bench --child game|bare|text|captions START_NS [MOVES]   (internal) one start-up and
//                                                      memory run
// The first frame of the game against the floor is measured on two programs of their own,
// vuklan_first_frame_game and vuklan_first_frame_floor (first_frame.cpp), beside this one.

#include "app/GameApplication.h"
#include "forms/Dialogs.h"
#include "forms/Random.h"
#include "game/Game.h"
#include "mainwindow/ControlTable.h"
#include "mainwindow/MainWindow.h"
#include "Measures.h"
#include "records/window/RecordsWindow.h"
#include "session/SingleCopy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

using namespace vuklan;

namespace {
// Answers the game's boxes at once: message() returns immediately and askText() gives a null
// string. A real box would wait for someone to close it and would stop a timed loop.
class SilentDialogs final : public Dialogs {
public:
    void message(const QString&) override {}
    QString askText(const QString&) override { return {}; }
};

// A reproducible stream of pointer places over the field's squares.
std::vector<int> randomSquares(std::size_t count, std::uint64_t seed) {
    // The seed source is a counter that starts at the given seed, so equal seeds give equal lists.
    // That lets a measurement and its baseline follow the same path over the field.
    EngineRandom random([seed]() mutable { return seed++; });
    std::vector<int> squares(count);
    for (int& s : squares)
        s = int(random.next() * kSquares);
    return squares;
}

// ---- 1. The marking pass, rules only -------------------------------------------------------

void markingPass(benchmark::State& state) {
    // Square and kind lists are drawn before the timed loop, so the cost of random numbers stays
    // out of the figure. One turn of the loop is one change of piece kind and one markAt() call.
    EngineRandom random([n = std::uint64_t(1)]() mutable { return n++; });
    SilentDialogs dialogs;
    Game form(random, dialogs);
    form.state.levelText = QStringLiteral("сложно"); // a field in play, some squares open
    form.newGame();
    const std::vector<int> squares = randomSquares(4096, 7);
    std::vector<PieceKindValue> kinds(4096);
    for (auto& k : kinds)
        k = PieceKindValue(random.next() * kPieceKinds);
    std::size_t i = 0;
    for (auto _ : state) {
        form.state.pieceKind = kinds[i];
        form.markAt(std::int16_t(squares[i]));
        // The mask wraps the index without a division: 4095 + 1 = 4096, and 4096 & 4095 = 0. It
        // works only while the lists hold exactly 4096 entries, a power of two, so change the
        // sizes and the mask together.
        i = (i + 1) & 4095;
    }
    // Reads a result of the marking, so that the compiler must keep the game's final state.
    benchmark::DoNotOptimize(form.state.squareColor(0));
}

void markingBaseline(benchmark::State& state) {
    // A plain loop that writes 100 colours and reads 5 squares.
    std::array<VbColor, kSquares> colours{};
    std::array<bool, kSquares> closed{};
    // With every square closed, the && below never stops early, so each turn really reads five
    // flags.
    closed.fill(true);
    // The same seed as in markingPass, hence the same squares in the same order.
    const std::vector<int> squares = randomSquares(4096, 7);
    std::size_t i = 0;
    for (auto _ : state) {
        for (VbColor& c : colours)
            c = colors::White;
        const int s = squares[i];
        bool all = true;
        for (int k = 0; k < 5; ++k)
            all = all && closed[std::size_t((s + k) % kSquares)];
        // Without these three calls the compiler could drop the loop's work, since nothing else
        // uses it. The first keeps the five reads; the other two make the colour writes count as
        // seen from outside, so they are repeated on each turn.
        benchmark::DoNotOptimize(all);
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
        i = (i + 1) & 4095;
    }
}

// ---- 2. A pointer move through the real window ---------------------------------------------

// The baseline window: one widget that repaints a 10 x 10 grid of filled rectangles.
class GridWidget final : public QWidget {
public:
    explicit GridWidget(QWidget* parent) : QWidget(parent) {
        // Without tracking, Qt sends a widget move events only while a button is held, and the
        // moves here come with no button pressed.
        setMouseTracking(true);
        // Tells Qt not to clear the background before painting. This obliges paintEvent() to cover
        // the whole widget, which its first fillRect() does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, kClientWidth, kClientHeight);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        // The grid starts 14 pixels in from the left and the top, and its squares are 21 pixels
        // apart. A pointer at (60, 40) becomes (46, 26), which is column 2 and row 1, so square
        // 12. The result is not held to the grid; paintEvent() only compares it and never uses it
        // as an index.
        const QPoint p = event->position().toPoint() - QPoint(14, 14);
        pointed_ = p.x() / 21 + 10 * (p.y() / 21);
        // Only asks for a repaint; the painting happens when movePointer() next processes events.
        // The whole widget is repainted on each move, whatever changed.
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::lightGray);
        for (int i = 0; i < kSquares; ++i) {
            const QRect r = squareRect(i);
            // Lights four squares in index order from the pointed one: 12 lights 12 to 15.
            const bool lit = i >= pointed_ && i < pointed_ + 4;
            painter.fillRect(r, lit ? Qt::blue : Qt::white);
            painter.setPen(Qt::black);
            // A one-pixel outline reaches one pixel past the width and height of its rectangle, so
            // the rectangle is shrunk to keep the line inside the square.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

private:
    int pointed_ = -1;
};

// Drives the game's window and the baseline window in the same way, so the cost of sending events
// is in both figures. The window must have been shown already, because its handle is null until
// the native window exists.
void movePointer(benchmark::State& state, QWidget* window) {
    QWindow* handle = window->windowHandle();
    const std::vector<int> squares = randomSquares(4096, 11);
    std::size_t i = 0;
    for (auto _ : state) {
        // The shift by 0, 1 or 2 pixels makes two successive moves within the list differ even
        // when the same square comes twice in a row; otherwise the pointer would not have moved.
        QTest::mouseMove(handle, squareRect(squares[i]).center() + QPoint(int(i % 3), 0));
        // Handling events after every move keeps each repaint inside its own iteration. Left to
        // pile up, several update() requests would merge into one paint and the figure would come
        // out too low.
        QCoreApplication::processEvents(); // the repaint into the window's image
        i = (i + 1) & 4095;
    }
}

void windowMove(benchmark::State& state) {
    EngineRandom random;
    SilentDialogs dialogs;
    RecordsWindowHolder records(dialogs);
    // Declared last, so it is destroyed first, while the random source, dialogs and records it was
    // given still exist.
    MainWindow window(random, dialogs, records);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    movePointer(state, &window);
}

void windowBaseline(benchmark::State& state) {
    QWidget window;
    window.resize(kClientWidth, kClientHeight);
    // The window owns the grid and deletes it. It is added before show(), since a child added to a
    // visible window stays hidden until shown itself.
    new GridWidget(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    movePointer(state, &window);
}

// Collects the benchmark results instead of printing them.
class Collector final : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, double> nsPerIteration;
    // Returning false here would make the library run no benchmarks at all.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            nsPerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};

// ---- 3 and 4. Start-up and memory, each in a process of its own ------------------------------

// The least program that does the game's job on screen: a 10 x 10 grid that marks the square
// under the pointer, with three captions in the game's two font families, regular and bold, at
// the game's sizes.
void addCaptions(QWidget* window) {
    // The grid fills the whole client area, so it has to come first: widgets made later lie above
    // it, and the captions stay visible.
    new GridWidget(window);
    struct Caption {
        const char* text;
        const char* family;
        double points;
        bool bold;
        QPoint place;
    };
    // The places are the form's design units divided by 15, as in the floor program: 3570 / 15 =
    // 238 and 2625 / 15 = 175 for the second caption.
    for (const Caption& c : {Caption{"Осталось открыть", "Liberation Sans", 8.25, false, {14, 238}},
                             Caption{"Новая игра", "Liberation Sans", 8.25, true, {238, 175}},
                             Caption{"100", "Liberation Serif", 12, true, {119, 238}}}) {
        auto* label = new QLabel(QString::fromUtf8(c.text), window);
        QFont font(QString::fromLatin1(c.family));
        font.setPointSizeF(c.points);
        font.setBold(c.bold);
        label->setFont(font);
        label->move(c.place);
    }
}

// With VUKLAN_BENCH_MARKS set, a child prints how long each step of its start took (ms since
// the parent started it), to standard error.
void mark(std::int64_t startNs, const char* step) {
    // The environment is read on the first call only, so later marks add next to nothing to the
    // times they report.
    static const bool marks = qEnvironmentVariableIsSet("VUKLAN_BENCH_MARKS");
    if (marks)
        std::fprintf(stderr, "mark %-28s %8.3f\n", step, double(nowNs() - startNs) / 1e6);
}

// Makes one window of the asked kind, times it to its first frame, then moves the pointer over it
// in two rounds and prints four figures for runChild() to read. Any kind other than game, text or
// captions gives the empty window, which is how "bare" works.
int child(const QString& kind, std::int64_t startNs, int moves, int argc, char** argv) {
    mark(startNs, "main");
    QApplication app(argc, argv);
    mark(startNs, "QApplication");
    // The order of these three matters at the end: the window goes first, then the game whose
    // parts it uses, then the copy, and all of them before the QApplication above.
    std::unique_ptr<SingleCopy> copy;
    std::unique_ptr<GameApplication> game;
    std::unique_ptr<QWidget> window;
    if (kind == QLatin1String("game")) { // as main() starts the game
        copy = std::make_unique<SingleCopy>(QDir::currentPath());
        mark(startNs, "SingleCopy");
        game = std::make_unique<GameApplication>();
        mark(startNs, "GameApplication");
        window = std::make_unique<MainWindow>(game->random(), game->dialogs(), game->records());
        // The unique_ptr owns the window, so Qt must not delete it on closing as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        mark(startNs, "frmvuk");
    } else {
        window = std::make_unique<QWidget>();
        window->resize(kClientWidth, kClientHeight);
        if (kind == QLatin1String("text")) // the same with one line of text: fonts in use
            (new QLabel(QStringLiteral("Вуклан"), window.get()))->move(10, 10);
        if (kind == QLatin1String("captions"))
            addCaptions(window.get());
    }
    mark(startNs, "window made");
    window->show();
    mark(startNs, "shown");
    // Has no time limit of its own; the parent's two-minute wait bounds it.
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    mark(startNs, "exposed");
    // One more turn handles events still queued at exposure, so that a pending paint counts in the
    // start-up time.
    QCoreApplication::processEvents();
    mark(startNs, "first frame");
    const double startMs = double(nowNs() - startNs) / 1e6;
    const double afterStart = residentMiB();
    QWindow* handle = window->windowHandle();
    std::vector<double> afterMoves;
    const std::vector<int> squares = randomSquares(4096, 3);
    // The rounds add up: with 10,000 moves each, the first reading comes after 10,000 moves and
    // the second after 20,000. Memory that grows only in the first round is a cache filling;
    // growth in both hints at a leak.
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < moves; ++n) {
            QTest::mouseMove(handle, squareRect(squares[std::size_t(n) & 4095]).center() +
                                         QPoint(n % 3, 0));
            QCoreApplication::processEvents();
        }
        afterMoves.push_back(residentMiB());
    }
    std::printf("%f %f %f %f\n", startMs, afterStart, afterMoves[0], afterMoves[1]);
    return 0;
}

// The fields stand in the order in which child() prints them, and runChild() fills them by
// position, so the three must change together. The last two are total resident memory after each
// round, not growth.
struct ChildFigures {
    double startMs, rss, rss10k, rss20k;
};

ChildFigures runChild(const QString& kind, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Taken just before the start, so that creating the process and loading its libraries count as
    // start-up.
    const QString start = QString::number(nowNs());
    // The link gives the absolute path of this program, which still holds although the child runs
    // in another folder. No move count is passed, so the child uses its default of 10,000.
    process.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {"--child", kind, start});
    process.waitForFinished(120000);
    const QList<QByteArray> f = process.readAllStandardOutput().trimmed().split(' ');
    // A child that failed to start, ran out of time or printed something else gives four zeros,
    // and these enter the medians like any other run.
    if (f.size() != 4)
        return {};
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()};
}

// The programs of the first frame, beside this one.
QString firstFrameProgram(const QString& kind) {
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self).absolutePath() + QStringLiteral("/vuklan_first_frame_") + kind;
}

// One start of the game or the floor to its first frame: milliseconds and resident MiB.
std::pair<double, double> firstFrame(const QString& kind, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(firstFrameProgram(kind), {QString::number(nowNs())});
    process.waitForFinished(120000);
    const QList<QByteArray> f = process.readAllStandardOutput().trimmed().split(' ');
    // The game program prints nothing when it is not the only copy, and that too ends as a pair of
    // zeros.
    return f.size() == 2 ? std::pair(f[0].toDouble(), f[1].toDouble()) : std::pair(0.0, 0.0);
}

// The instructions that one start runs up to its first frame, in millions, as valgrind's
// callgrind counts them (the loader, Qt's start and the first paint included); 0 where valgrind
// is missing.
double startInstructions(const QString& kind, const QString& folder) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return 0;
    QTemporaryDir out;
    const QString counts = out.filePath(QStringLiteral("callgrind.out"));
    QProcess process;
    process.setWorkingDirectory(folder);
    // No start time is passed, as the printed milliseconds are not used here; only the counts file
    // is read.
    process.start(valgrind,
                  {QStringLiteral("--tool=callgrind"),
                   QStringLiteral("--callgrind-out-file=") + counts, firstFrameProgram(kind)});
    // Ten minutes, because a program runs many times slower under callgrind.
    process.waitForFinished(600000);
    QFile file(counts);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("summary:"))
            return line.mid(8).trimmed().toDouble() / 1e6;
    return 0;
}

// Takes its own copy to sort, so the caller's runs keep their order. Fifteen values give the
// eighth smallest and three the second; an even count gives the upper of the middle two, and an
// empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Prints one line of the table. The ratio is ours over base, so 12 against 8 shows 1.50; a
// baseline of zero or less shows 0 instead of dividing.
void row(const char* what, double ours, double base, const char* unit, const char* goal) {
    std::printf("| %-44s | %10.3f | %10.3f | %6.2f | %-22s |\n", what, ours, base,
                base > 0 ? ours / base : 0, goal);
    (void)unit;
}
} // namespace

int main(int argc, char** argv) {
    // Must come before any QApplication, which reads it when it is made. The child processes
    // inherit it, so all measurements use the same platform; a value set by the user is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Handled before anything else is set up, because a child makes its own QApplication and its
    // start-up time is already running.
    if (argc >= 4 && std::string(argv[1]) == "--child")
        return child(QString::fromLatin1(argv[2]), std::stoll(argv[3]),
                     argc > 4 ? std::stoi(argv[4]) : 10000, argc, argv);

    // Start-up and memory first, before this process has anything in its caches.
    // --micro leaves them out (for a profiler run of the other two).
    const bool micro = argc > 1 && std::string(argv[argc - 1]) == "--micro";
    // Taken off the end, so that neither Qt nor the benchmark library is handed it. The lists
    // below then stay empty and their rows show zeros.
    if (micro)
        --argc;
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(VUKLAN_PICTURE), folder.filePath(QStringLiteral("fonvuk.jpg")));
    std::vector<ChildFigures> game, bare, text, captions;
    std::vector<double> gameFrameMs, gameFrameRss, floorMs, floorRss;
    // Each round runs every kind once, one after another, so a slow spell of the machine falls on
    // all of them rather than on one.
    for (int n = 0; n < (micro ? 0 : 15); ++n) {
        game.push_back(runChild(QStringLiteral("game"), folder.path()));
        const auto [gameMs, gameMiB] = firstFrame(QStringLiteral("game"), folder.path());
        gameFrameMs.push_back(gameMs);
        gameFrameRss.push_back(gameMiB);
        const auto [ms, miB] = firstFrame(QStringLiteral("floor"), folder.path());
        floorMs.push_back(ms);
        floorRss.push_back(miB);
        bare.push_back(runChild(QStringLiteral("bare"), folder.path()));
        text.push_back(runChild(QStringLiteral("text"), folder.path()));
        captions.push_back(runChild(QStringLiteral("captions"), folder.path()));
    }
    // Instructions vary little from run to run: the median of three.
    std::vector<double> gameCounts, floorCounts;
    for (int n = 0; n < (micro ? 0 : 3); ++n) {
        gameCounts.push_back(startInstructions(QStringLiteral("game"), folder.path()));
        floorCounts.push_back(startInstructions(QStringLiteral("floor"), folder.path()));
    }
    using Figure = double ChildFigures::*;
    // Takes the median of each figure on its own, so a growth below is a difference of two medians
    // that may come from different runs.
    auto pickMedian = [](const std::vector<ChildFigures>& runs, Figure field) {
        std::vector<double> v;
        for (const ChildFigures& r : runs)
            v.push_back(r.*field);
        return median(v);
    };

    // The two window benchmarks create widgets, which need a QApplication in this process.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("marking", markingPass);
    benchmark::RegisterBenchmark("marking_baseline", markingBaseline);
    benchmark::RegisterBenchmark("window_move", windowMove)->MinTime(1.0);
    benchmark::RegisterBenchmark("window_move_baseline", windowBaseline)->MinTime(1.0);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // A benchmark that did not run, for instance because of a filter on the command line, is
    // simply absent from the map and reads as 0.
    auto ns = [&](const char* name) { return collector.nsPerIteration[name]; };

    const double gameStart = pickMedian(game, &ChildFigures::startMs);
    const double bareStart = pickMedian(bare, &ChildFigures::startMs);
    const double gameRss = pickMedian(game, &ChildFigures::rss);
    const double bareRss = pickMedian(bare, &ChildFigures::rss);
    const double growth10k = pickMedian(game, &ChildFigures::rss10k) - gameRss;
    const double growth20k = pickMedian(game, &ChildFigures::rss20k) - gameRss;
    const double bareGrowth = pickMedian(bare, &ChildFigures::rss20k) - bareRss;
    const double textStart = pickMedian(text, &ChildFigures::startMs);
    const double textRss = pickMedian(text, &ChildFigures::rss);
    const double captionsStart = pickMedian(captions, &ChildFigures::startMs);
    const double captionsRss = pickMedian(captions, &ChildFigures::rss);

    std::printf("| %-44s | %10s | %10s | %6s | %-22s |\n", "measure", "Vuklan", "baseline", "ratio",
                "goal");
    // Each rule is two dashes wider than its column, for the spaces beside the text: 44 + 2 = 46,
    // 10 + 2 = 12, 6 + 2 = 8 and 22 + 2 = 24. Change them along with the widths in row().
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(8, '-').c_str(),
                std::string(24, '-').c_str());
    row("marking pass, rules only (ns per move)", ns("marking"), ns("marking_baseline"), "ns",
        "ratio <= 3");
    row("pointer move through the window (us/move)", ns("window_move") / 1000,
        ns("window_move_baseline") / 1000, "us", "ratio <= 1.5, < 1000 us");
    row("start-up to first frame (ms, median of 15)", gameStart, bareStart, "ms", "ratio <= 1.3");
    row("  against a window with one line of text", gameStart, textStart, "ms",
        "(see the profile)");
    row("  against the captioned grid", gameStart, captionsStart, "ms", "ratio <= 1.25");
    row("resident memory after start-up (MiB)", gameRss, bareRss, "MiB", "at most 8 MiB more");
    // A difference has no baseline or ratio, so this line is printed with those cells empty
    // instead of through row().
    std::printf("| %-44s | %10.3f | %10s | %6s | %-22s |\n", "  difference (MiB)",
                gameRss - bareRss, "", "", "<= 8");
    row("  against a window with one line of text", gameRss, textRss, "MiB", "(see the profile)");
    row("  against the captioned grid", gameRss, captionsRss, "MiB", "at most 3 MiB more");
    std::printf("| %-44s | %10.3f | %10s | %6s | %-22s |\n", "  difference (MiB)",
                gameRss - captionsRss, "", "", "<= 3");
    row("growth over 10,000 moves (MiB)", growth10k, bareGrowth, "MiB", "none");
    row("growth over 20,000 moves (MiB)", growth20k, bareGrowth, "MiB", "same as over 10,000");
    // The first frame against the floor, each a program of its own that ends at that frame.
    row("first frame, programs of their own (ms)", median(gameFrameMs), median(floorMs), "ms",
        "(the floor)");
    row("  instructions to it (millions, median of 3)", median(gameCounts), median(floorCounts),
        "M", "ratio <= 1.08");
    row("  resident memory at it (MiB)", median(gameFrameRss), median(floorRss), "MiB",
        "at most 0.8 MiB more");
    std::printf("| %-44s | %10.3f | %10s | %6s | %-22s |\n", "  difference (MiB)",
                median(gameFrameRss) - median(floorRss), "", "", "<= 0.8");
    return 0;
}
