-- Accounts, sessions, game-data rows, rank scores and used receipt orders.
-- Times are microseconds since 1970-01-01 UTC. Every rule that must hold between servers is a
-- constraint here, so two servers on one database cannot break it.

CREATE TABLE accounts (
  in_date TEXT PRIMARY KEY,            -- the account's key, time-ordered
  guest_hash TEXT UNIQUE,              -- SHA-256 of the guest identity, for guest accounts
  federation_id TEXT UNIQUE,           -- lower-cased e-mail of the linked Google account
  nickname TEXT,                       -- as written by the player, trimmed
  nickname_folded TEXT UNIQUE,         -- case-folded nickname; what makes nicknames unique
  created_at BIGINT NOT NULL
);

CREATE TABLE sessions (
  id BIGSERIAL PRIMARY KEY,
  account_in_date TEXT NOT NULL REFERENCES accounts(in_date),
  access_hash TEXT NOT NULL UNIQUE,    -- SHA-256 of the access token
  access_expires BIGINT NOT NULL,
  refresh_hash TEXT NOT NULL UNIQUE,   -- SHA-256 of the refresh token
  refresh_expires BIGINT NOT NULL
);
CREATE INDEX sessions_by_refresh_expiry ON sessions(refresh_expires);

-- One row per account per game-data table; its columns are named 32-bit integers.
CREATE TABLE game_rows (
  in_date TEXT PRIMARY KEY,
  table_name TEXT NOT NULL,
  owner_in_date TEXT NOT NULL REFERENCES accounts(in_date),
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  UNIQUE (table_name, owner_in_date)
);

CREATE TABLE game_row_columns (
  row_in_date TEXT NOT NULL REFERENCES game_rows(in_date),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (row_in_date, name)
);

-- The best score of each account in each rank table. reached_order comes from one sequence,
-- so among equal scores the one reached first has the smaller number, whichever server took it.
CREATE SEQUENCE rank_reached_order;
CREATE TABLE rank_scores (
  rank_id TEXT NOT NULL,
  owner_in_date TEXT NOT NULL REFERENCES accounts(in_date),
  score BIGINT NOT NULL,
  reached_at BIGINT NOT NULL,
  reached_order BIGINT NOT NULL,
  PRIMARY KEY (rank_id, owner_in_date)
);
CREATE INDEX rank_scores_in_order ON rank_scores(rank_id, score DESC, reached_order);

-- How many accounts each rank table holds, kept with every first score.
CREATE TABLE rank_counts (
  rank_id TEXT PRIMARY KEY,
  total BIGINT NOT NULL
);

-- Store orders already credited: a receipt is accepted once, by the primary key.
CREATE TABLE receipt_orders (
  order_id TEXT PRIMARY KEY,
  owner_in_date TEXT NOT NULL,
  product_id TEXT NOT NULL,
  recorded_at BIGINT NOT NULL
);
