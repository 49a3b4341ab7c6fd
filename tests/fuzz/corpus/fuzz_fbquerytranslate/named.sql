select * from T where A = :A and B like :SEARCH_TEXT -- :NOT
 and C = ':X' and "D:" = :a_b /* :Y */ and E = :A