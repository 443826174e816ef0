# A database snapshot is imported by "<project_id>/<id>".
terraform import velmora_db_snapshot.example p-web/snap-4e5f6a7b
