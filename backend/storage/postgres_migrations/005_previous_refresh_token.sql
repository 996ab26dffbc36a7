-- The refresh token a session was last renewed with stays good until the pair it was renewed
-- to is itself used: an answer to a renewal lost on the way (a dropped connection, a game
-- closed before it saved the new pair) then costs the player nothing.
ALTER TABLE sessions ADD COLUMN previous_refresh_hash TEXT;
CREATE INDEX sessions_by_previous_refresh ON sessions(previous_refresh_hash);
