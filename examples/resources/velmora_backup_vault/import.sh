# A vault is imported by "<project_id>/<id>".
terraform import velmora_backup_vault.example p-web/bv-7a8b9c0d
