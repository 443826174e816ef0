# A service account is imported by "<project_id>/<id>".
terraform import velmora_iam_service_account.example p-web/sa-3a4b5c6d
