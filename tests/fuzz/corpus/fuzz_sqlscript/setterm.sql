SET TERM ^ ;
CREATE PROCEDURE P AS BEGIN x = ';'; -- ;
 END^
SET TERM ; ^
select 1 from rdb$database;