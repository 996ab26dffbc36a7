-- The sessions of one account, least recently refreshed first: a new session ends those
-- beyond the account's cap without reading every session.
CREATE INDEX sessions_by_account ON sessions(account_in_date, refresh_expires);
