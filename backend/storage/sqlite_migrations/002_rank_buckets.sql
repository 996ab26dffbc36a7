-- How many ranked accounts each band of 1024 scores holds (bucket = score >> 10), so the own
-- rank adds up the bands above instead of counting every account above one by one.
CREATE TABLE rank_buckets (
  rank_id TEXT NOT NULL,
  bucket INTEGER NOT NULL,
  entries INTEGER NOT NULL,
  PRIMARY KEY (rank_id, bucket)
) WITHOUT ROWID;

INSERT INTO rank_buckets (rank_id, bucket, entries)
  SELECT rank_id, score >> 10, COUNT(*) FROM rank_scores GROUP BY rank_id, score >> 10;
