#include "records/frmbre.h"

#include "records/Ranking.h"
#include "records/RecordsFile.h"
#include "runtime/Conversions.h"
#include "runtime/Dialogs.h"
#include "runtime/Picture.h"
#include "runtime/Texts.h"
#include "runtime/Twips.h"
#include "runtime/widgets/FormLabel.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<frmbre> g_window;

QFont cellFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}
} // namespace

frmbre::frmbre(Dialogs& dialogs) : dialogs_(dialogs) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::RecordsCaption);
    resize(twips(4305), twips(3930));

    const QFont font = cellFont();
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    for (int row = 0; row < kRecordRows; ++row) {
        const int top = 105 + 315 * row;
        nameCells_[std::size_t(row)] =
            new FormLabel(this, label2_[std::size_t(row)].view(), twipsRect(105, top, 2955, 330),
                          font, alignment);
        scoreCells_[std::size_t(row)] =
            new FormLabel(this, label1_[std::size_t(row)].view(), twipsRect(3045, top, 1170, 330),
                          font, alignment);
    }
    command1_ = new QPushButton(texts::Ok, this);
    command1_->setGeometry(twipsRect(1365, 3360, 1800, 435));
    command1_->setAutoDefault(false);
    command1_->setDefault(false);
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
    command1_->setFocus();

    // The Load event.
    setPicture(loadPicture(texts::PictureFileName));
}

frmbre* frmbre::Load(Dialogs& dialogs) {
    if (!loaded())
        g_window = new frmbre(dialogs);
    return g_window;
}

frmbre* frmbre::loaded() {
    return g_window && !g_window->unloaded_ ? g_window.data() : nullptr;
}

RecordsTable frmbre::table() const {
    RecordsTable table;
    for (int row = 0; row < kRecordRows; ++row) {
        table.names[std::size_t(row)] = label2_[std::size_t(row)].caption;
        table.scores[std::size_t(row)] = label1_[std::size_t(row)].caption;
    }
    return table;
}

void frmbre::setName(int row, const QString& name) {
    label2_.at(std::size_t(row)).caption = name;
    nameCells_[std::size_t(row)]->sync();
}

void frmbre::setScore(int row, const QString& score) {
    label1_.at(std::size_t(row)).caption = score;
    scoreCells_[std::size_t(row)]->sync();
}

void frmbre::setTable(const RecordsTable& table) {
    for (int row = 0; row < kRecordRows; ++row) {
        setName(row, table.names[std::size_t(row)]);
        setScore(row, table.scores[std::size_t(row)]);
    }
}

void frmbre::readRecords() {
    const RecordsRead read = ReadRecords(texts::RecordsFileName);
    setTable(read.table);
    fileReadable_ = read.status != RecordsRead::Status::Unreadable;
    if (!fileReadable_)
        dialogs_.rtcMsgBox(texts::RecordsUnreadable.arg(texts::RecordsFileName, read.reason));
}

void frmbre::writeRecords() {
    if (!fileReadable_)
        return; // what is stored there was never read: keep it
    const RecordsWrite written = WriteRecords(texts::RecordsFileName, table());
    if (!written.ok)
        dialogs_.rtcMsgBox(texts::RecordsUnwritable.arg(texts::RecordsFileName, written.reason));
}

void frmbre::closeEvent(QCloseEvent* event) {
    // The Unload event: whatever closes the window, the table goes to the file first.
    if (unloaded_) {
        event->accept();
        return;
    }
    unloaded_ = true;
    writeRecords();
    event->accept();
}

namespace {
// Loads the window. One that is open already keeps what was entered into it: its table is
// stored before the file is read into it again.
frmbre* openRecordsWindow(Dialogs& dialogs) {
    if (frmbre* open = frmbre::loaded()) {
        open->writeRecords();
        return open;
    }
    return frmbre::Load(dialogs);
}

void showWindow(frmbre* window) {
    // An open window that was minimised comes back.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void ShowRecords(Dialogs& dialogs) {
    frmbre* window = openRecordsWindow(dialogs);
    window->readRecords();
    showWindow(window);
}

void GiveUp(Dialogs& dialogs, const QString& remainingCaption) {
    QPointer<frmbre> window = openRecordsWindow(dialogs);
    showWindow(window);
    window->readRecords();
    // Nothing entered into a table whose file could not be read would be kept: ask no name.
    if (!window || !window->fileReadable())
        return;
    const double result = rtcR8ValFromBstr(remainingCaption);
    RecordsTable table = window->table();
    const std::optional<int> row = entryRow(table, result);
    if (!row)
        return;
    enterResult(table, *row, result);
    window->setTable(table);
    const QString name = nameForFile(dialogs.rtcInputBox(texts::NamePrompt));
    // The window may have been closed while the box was open (the program was ended).
    if (window)
        window->setName(*row, name);
}
