-- The orders credited to one account, read with every score post to bound the score.
CREATE INDEX receipt_orders_by_owner ON receipt_orders(owner_in_date);
