# A dashboard is imported by "<project_id>/<id>".
terraform import velmora_dashboard.example p-web/db-3c4d5e6f
