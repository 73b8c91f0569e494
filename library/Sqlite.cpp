/*
 * Wraps the SQLite C interface in owning types. A Connection opens the file, runs SQL and prepares
 * Statements; every failure becomes a DatabaseError carrying SQLite's own message through Fail.
 * Each Statement keeps the address of the Connection that prepared it, for those messages.
 * Transaction holds a write transaction that rolls back unless committed, and ReadTransaction
 * opens a read one only when none is open yet.
 */
#include "library/Sqlite.h"

#include <utility>

namespace library {

Connection::Connection(const std::string& path, bool create) {
    // Without statistics of its memory, SQLite takes no lock around each allocation.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    // A failed open can still leave a handle holding the error, which must be closed; a null
    // handle means no memory was left for one.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(path + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A writer on another connection holds the lock only for one batch; wait for it.
    sqlite3_busy_timeout(db_, 10000);
}

// The source is left with a null handle, which sqlite3_close_v2 accepts as a no-op.
Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

void Connection::Fail(const std::string& what) const {
    throw DatabaseError(what + ": " + sqlite3_errmsg(db_));
}

void Connection::Execute(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    // Runs every statement in the text in turn; SQLite allocates the error message, so it is freed
    // with sqlite3_free before the throw.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(why);
    }
}

Statement Connection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled; passing the size means the text need not
    // end in a null.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        Fail("cannot prepare \"" + std::string(sql) + "\"");
    }
    return Statement(this, statement);
}

std::int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::Changes() const {
    return sqlite3_changes(db_);
}

std::optional<std::int64_t> Connection::QueryInteger(std::string_view sql) {
    Statement statement = Prepare(sql);
    // An empty result and a NULL first column both give no value.
    if (!statement.Step() || statement.IsNull(0)) {
        return std::nullopt;
    }
    return statement.Integer(0);
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = other.connection_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        connection_->Fail("cannot bind");
    }
    return *this;
}

Statement& Statement::BindReal(int index, double value) {
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        connection_->Fail("cannot bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after the call.
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        connection_->Fail("cannot bind");
    }
    return *this;
}

Statement& Statement::BindStatic(int index, std::string_view text) {
    // SQLITE_STATIC keeps only the pointer: the text must outlive the binding until it is reset or
    // bound again.
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8) != SQLITE_OK) {
        connection_->Fail("cannot bind");
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        connection_->Fail("cannot bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    const std::string sql = sqlite3_sql(statement_) != nullptr ? sqlite3_sql(statement_) : "";
    // The statement is reset first so it can be used again after the throw; Fail always throws, so
    // control never falls off the end.
    sqlite3_reset(statement_);
    connection_->Fail("\"" + sql + "\"");
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings means each use must bind every parameter again; any left unbound read
    // as NULL.
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const {
    return std::string(TextView(column));
}

std::string_view Statement::TextView(int column) const {
    // The view stays valid only until the next Step, Reset or conversion of this column; NULL
    // gives an empty view.
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, waiting under the busy timeout rather than failing
    // later inside the transaction.
    connection_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing more to undo: SQLite rolls back on its own when a statement failed.
        }
    }
}

void Transaction::Commit() {
    connection_.Execute("COMMIT");
    // When COMMIT throws, open_ stays true and the destructor rolls back.
    open_ = false;
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) {
    // Inside an open transaction nothing begins, so only the outermost ReadTransaction commits.
    if (sqlite3_get_autocommit(connection_.Handle()) != 0) {
        connection_.Execute("BEGIN");
        began_ = true;
    }
}

ReadTransaction::~ReadTransaction() {
    if (began_) {
        try {
            connection_.Execute("COMMIT");
        } catch (const DatabaseError&) {
            // A read transaction holds nothing to lose.
        }
    }
}

}  // namespace library
