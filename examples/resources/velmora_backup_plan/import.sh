# A plan is imported by "<project_id>/<id>".
terraform import velmora_backup_plan.example p-web/bp-1e2f3a4b
