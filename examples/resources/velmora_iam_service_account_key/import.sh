# A key is imported by "<project_id>/<service_account_id>/<id>".
terraform import velmora_iam_service_account_key.example p-web/sa-3a4b5c6d/sak-7e8f9a0b
