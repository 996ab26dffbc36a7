-- What the operators of the service keep: bans of accounts, receipts the service refused, the
-- operators' own accounts and sessions, and the audit log of every change they made.
-- Times are microseconds since 1970-01-01 UTC.

-- A banned account's calls answer 403 with the reason.
CREATE TABLE account_bans (
  account_in_date TEXT PRIMARY KEY REFERENCES accounts(in_date),
  reason TEXT NOT NULL,
  banned_by TEXT NOT NULL,
  banned_at BIGINT NOT NULL
);

-- Receipts the service did not credit, with the reason it gave the player.
CREATE TABLE receipt_refusals (
  id BIGSERIAL PRIMARY KEY,
  owner_in_date TEXT NOT NULL,
  error_code TEXT NOT NULL,
  reason TEXT NOT NULL,
  refused_at BIGINT NOT NULL
);
CREATE INDEX receipt_refusals_by_time ON receipt_refusals(refused_at);
CREATE INDEX receipt_orders_by_time ON receipt_orders(recorded_at);

-- Operator accounts: scrypt password hashes, and the failed logins that lock one out.
CREATE TABLE operators (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  failed_logins INTEGER NOT NULL DEFAULT 0,
  locked_until BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL
);

-- Console sessions: only SHA-256 hashes of the cookie are kept; the CSRF token is per session.
CREATE TABLE operator_sessions (
  token_hash TEXT PRIMARY KEY,
  operator_name TEXT NOT NULL REFERENCES operators(name),
  csrf_token TEXT NOT NULL,
  expires_at BIGINT NOT NULL
);

-- Every change an operator made: who, when, what, and the state before and after.
CREATE TABLE operator_audit (
  id BIGSERIAL PRIMARY KEY,
  at BIGINT NOT NULL,
  operator_name TEXT NOT NULL,
  action TEXT NOT NULL,
  target TEXT NOT NULL,
  before_state TEXT NOT NULL,
  after_state TEXT NOT NULL
);
